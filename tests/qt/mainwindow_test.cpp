// The main window's controls, pictures and mouse rules, on the offscreen platform.
#include "mainharness.h"
#include "qt/controls.h"
#include "qt/looks.h"
#include "qt/mnemonics.h"
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QSlider>
#include <QTest>

using namespace plectora;

namespace {

// Step 1 plays a3, step 2 is off, step 3 is a damped hammer-on; the global bar stands at 5.
PreparedFile preparedfile() {
    PreparedFile f;
    // The default goes in first, because the lines below only change single fields on top of it.
    // Step 2 is not set here, so it is the default that leaves it off.
    defaultpattern(f.pattern);
    // 48 is also the note a click on a3 enters (see fretreleasegoestopressed), so with step 1
    // current at start-up the "fret highlight" row of colours_data can look for the highlight on
    // a3.
    f.pattern.step(1).note = 48;
    f.pattern.step(1).level = levelon;
    f.pattern.step(3).level = levelon;
    f.pattern.step(3).hammer = 1;
    f.pattern.step(3).damp = 9;
    f.settings.tempo = 120;
    // Kept different from the damping of step 1 (0) and of step 3 (9), so that globalbar can tell
    // the bar's own value from a value copied to or from a step.
    f.settings.globaldamp = 5;
    return f;
}

// Inside the bulb of a lamp and inside the triangle of a step cursor.
constexpr QPoint lampcentre(4, 4);
constexpr QPoint cursortip(10, 3);

QStringList captions(const QMenu* menu) {
    QStringList list;
    for (const QAction* item : menu->actions())
        list << withoutmnemonic(item->text());
    return list;
}

} // namespace

class MainWindowTest : public QObject {
    Q_OBJECT

private slots:
    // Runs once, before any window is built. The font checks in menus and the pictures drawn in
    // colours_data need the application set up by then.
    void initTestCase() { looks::prepareapplication(); }

    void clientarea() {
        MainHarness h;
        QVERIFY(h.start());
        const QWidget* client = h.window->centralWidget();
        QCOMPARE(client->size(), QSize(742, 361));
        // The client size above leaves out the menu bar, whose height follows its font. The
        // client's top is therefore compared with the bar's real height and not with a number.
        QCOMPARE(client->y(), h.window->menuBar()->height());
        // Equal minimum and maximum sizes are what keeps the user from resizing the window, so the
        // fixed positions in places_data stay true.
        QCOMPARE(h.window->minimumSize(), h.window->maximumSize());
        QCOMPARE(h.window->windowTitle(),
                 "Plectora V1.15 - KArplus STrong plucked string synth plugin for Tu");
        // An ordinary top-level window (task bars list it) with a caption and no buttons.
        const Qt::WindowFlags flags = h.window->windowFlags();
        QCOMPARE(h.window->windowType(), Qt::Window);
        // With this hint Qt takes the frame hints as given and adds none of its default buttons,
        // so the missing hints checked below really mean missing buttons.
        QVERIFY(flags.testFlag(Qt::CustomizeWindowHint));
        QVERIFY(flags.testFlag(Qt::WindowTitleHint));
        QVERIFY(!flags.testFlag(Qt::WindowSystemMenuHint));
        QVERIFY(!flags.testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMinMaxButtonsHint));
        QCOMPARE(h.window->windowIconText(), "Plectora V1.1");
    }

    // Labels are sized to their text: only their corner is fixed (the top right for Label7).
    void places_data() {
        // Each rectangle is relative to the control's own parent: fretboard stands at 0, 0
        // although the fretpanel that holds it starts at y 128. The names are the object names by
        // which the harness finds the controls.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("place");
        QTest::addColumn<bool>("corneronly");
        // Rows with corneronly set give a width and height of 0, which places never compares,
        // since a label's size depends on the font at hand.
        const auto row = [](const char* name, QRect place, bool corneronly = false) {
            QTest::newRow(name) << QString(name) << place << corneronly;
        };
        row("Speed", {624, 24, 41, 27});
        row("Shuffle", {680, 24, 41, 27});
        row("renderbutton", {624, 320, 113, 25});
        row("hammerbutton", {72, 8, 33, 25});
        row("hammerled", {96, 24, 17, 17});
        row("advledmark", {504, 40, 17, 17});
        row("Outputbutton", {632, 256, 33, 25});
        row("decayled", {664, 272, 17, 17});
        row("globaldampbar", {648, 112, 81, 17});
        row("Panel2", {112, 8, 353, 97});
        row("fretpanel", {0, 128, 617, 241});
        row("fretboard", {0, 0, 633, 241});
        row("Image1", {8, 40, 337, 25});
        row("step1block", {11, 40, 17, 17});
        row("step9block", {178, 40, 17, 17});
        row("curs14", {278, 8, 25, 9});
        row("E0", {40, 144, 25, 25});
        row("a3", {288, 120, 81, 25});
        row("g2", {184, 80, 89, 17});
        row("he5", {480, 40, 73, 17});
        row("localdampbar", {8, 0, 81, 17});
        row("Step1text", {8, 16, 0, 0}, true);
        row("step16text", {328, 16, 0, 0}, true);
        row("pitchlabel1", {10, 72, 0, 0}, true);
        row("pitchlabel2", {31, 64, 0, 0}, true);
        row("Label15", {632, 96, 0, 0}, true);
        row("Label13", {648, 128, 0, 0}, true);
        // Here x is the right edge: the label's x plus its width must give 708, so a text 40
        // pixels wide would have to start at x 668.
        row("Label7", {708, 256, 0, 0}, true);
    }
    void places() {
        QFETCH(QString, name);
        QFETCH(QRect, place);
        QFETCH(bool, corneronly);
        // The window is built but not started, so the geometry has to be right from construction
        // alone, before start-up reads any file.
        MainHarness h;
        // The temporary byte array lives until the end of this whole statement, which is long
        // enough for find to use its characters. Keeping the pointer for a later line would leave
        // it dangling.
        const QWidget* control = h.find(name.toUtf8().constData());
        QVERIFY(control != nullptr);
        const QRect actual = control->geometry();
        if (!corneronly)
            QCOMPARE(actual, place);
        else if (name == "Label7")
            QCOMPARE(QPoint(actual.x() + actual.width(), actual.y()), place.topLeft());
        else
            QCOMPARE(actual.topLeft(), place.topLeft());
    }

    void menus_data() {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QStringList>("added"); // after the items, which have no shortcuts
        QTest::newRow("File") << "File1"
                              << "File" << QStringList{"Clear pattern", "Render and go", "Cancel"}
                              << QStringList{"", "Export MIDI..."};
        QTest::newRow("Manipulate") << "Transpose1"
                                    << "Manipulate"
                                    << QStringList{"Transpose...", "Randomize all",
                                                   "Randomize order", "Synchronize tempo with Tu"}
                                    << QStringList{"", "Undo", "Redo"};
        QTest::newRow("About") << "About1"
                               << "About" << QStringList{"About Plectora..."}
                               << QStringList{"Keyboard..."};
    }
    void menus() {
        QFETCH(QString, menu);
        QFETCH(QString, caption);
        QFETCH(QStringList, items);
        QFETCH(QStringList, added);
        MainHarness h;
        const auto* found = h.window->menuBar()->findChild<QMenu*>(menu);
        QVERIFY(found != nullptr);
        QCOMPARE(withoutmnemonic(found->title()), caption);
        QCOMPARE(captions(found), items + added);
        for (const QAction* item : found->actions().first(items.size()))
            QVERIFY(item->shortcut().isEmpty());
        // The drop-down is a window of its own, yet it shows the menu bar's font.
        QCOMPARE(found->font().family(), h.window->menuBar()->font().family());
        QCOMPARE(found->font().pixelSize(), h.window->menuBar()->font().pixelSize());
        QCOMPARE(found->font().family(), looks::sansserif().family());
        QCOMPARE(found->font().pixelSize(), looks::sansserif().pixelSize());
    }

    // A host below version 2 passes no tempo, so the item is off once start-up has run.
    void synctempodisabled() {
        MainHarness h;
        auto* item = h.window->findChild<QAction*>("SynchronizetempowithTu1");
        // Checked before start-up on purpose: the item is enabled when the window is built, so
        // finding it disabled after start() shows that start-up did it.
        QVERIFY(item->isEnabled());
        QVERIFY(h.start());
        QVERIFY(!item->isEnabled());
    }

    void startuponce() {
        MainHarness h;
        QVERIFY(h.start());
        // start() returns once start-up has run. Waiting for activation as well lets the first
        // round of show and activate events pass before the window is hidden and shown again.
        QVERIFY(QTest::qWaitForWindowActive(h.window.get()));
        h.window->hide();
        h.window->show();
        h.window->activateWindow();
        // A second start-up could be queued rather than run at once. The short wait runs the event
        // loop, so such a call would be counted before the check.
        QTest::qWait(20);
        QCOMPARE(h.initcalls, 1);
    }

    void colours_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QPoint>("offset"); // from the control's corner; (-1, -1): its centre
        QTest::addColumn<QRgb>("colour");
        QTest::newRow("window background") << "client" << QPoint(560, 90) << looks::maroon;
        QTest::newRow("step bar") << "Panel2" << QPoint(4, 50) << looks::lightgreen;
        QTest::newRow("plucked step") << "step1block" << QPoint(-1, -1) << looks::black;
        QTest::newRow("hammer-on step") << "step3block" << QPoint(-1, -1) << looks::grey;
        // An off step shows the same light green as the "step bar" row, so its block cannot be
        // told from the panel behind it.
        QTest::newRow("step that is off") << "step2block" << QPoint(-1, -1) << looks::lightgreen;
        QTest::newRow("fret highlight") << "a3" << QPoint(-1, -1) << looks::mauve;
        // The file's material is nylon and its output a loop; step 1 is plucked.
        const QRgb lit = drawpictures().lamplit.toImage().pixel(lampcentre);
        // The expected lamp colours are read from the drawn pictures at the very offset sampled in
        // the window, so these rows need no colour constants of their own. Drawing pixmaps
        // requires the application, which exists by the time data functions run.
        const QRgb dark = drawpictures().lampdark.toImage().pixel(lampcentre);
        QTest::newRow("nylon lamp") << "nylonled" << lampcentre << lit;
        QTest::newRow("steel lamp") << "steelled" << lampcentre << dark;
        QTest::newRow("loop lamp") << "loopled" << lampcentre << lit;
        QTest::newRow("decay lamp") << "decayled" << lampcentre << dark;
        QTest::newRow("hammer-on lamp") << "hammerled" << lampcentre << dark;
        QTest::newRow("each step lamp") << "advledall" << lampcentre << dark;
        QTest::newRow("checked steps lamp") << "advledmark" << lampcentre << dark;
    }
    void colours() {
        QFETCH(QString, control);
        QFETCH(QPoint, offset);
        QFETCH(QRgb, colour);
        MainHarness h(preparedfile());
        QVERIFY(h.start());
        QWidget* client = h.window->centralWidget();
        const QWidget* c = h.find(control.toUtf8().constData());
        // For (-1, -1) the centre is taken in the control's own coordinates. For a3, 81 by 25,
        // that is (40, 12); adding its corner (288, 120) and the panel's y of 128 gives (328, 260)
        // in the client.
        const QPoint inside = offset == QPoint(-1, -1) ? c->rect().center() : offset;
        // mapTo requires its target to be a parent of the calling widget, and the client is no
        // parent of itself, so its own row uses the offset directly.
        const QPoint p = c == client ? inside : c->mapTo(client, inside);
        // A QColor built from a QRgb ignores the alpha part, so the pixel and the expected colour
        // are compared by red, green and blue alone.
        QCOMPARE(QColor(client->grab().toImage().pixel(p)), QColor(colour));
    }

    // Only the cursor of the current step shows, read back from what the window draws.
    void onecursor() {
        MainHarness h(preparedfile());
        QVERIFY(h.start());
        h.click(h.at("step5text"));
        QWidget* client = h.window->centralWidget();
        // One picture of the whole client serves all steps. What counts is the colour that ends up
        // on screen at each tip, whichever way a cursor that should not show is kept from showing.
        const QImage drawn = client->grab().toImage();
        for (int k = 1; k <= stepcount; ++k) {
            const QWidget* cursor = h.find(("curs" + std::to_string(k)).c_str());
            // Step 5 was clicked, so its tip is black. At the other steps the light green of the
            // step bar must show through.
            const QRgb expected = k == 5 ? looks::black : looks::lightgreen;
            QCOMPARE(QColor(drawn.pixel(cursor->mapTo(client, cursortip))), QColor(expected));
        }
    }

    // An object name such as a3 tells the place on the fretboard, while the tooltip tells the
    // pitch heard there, C3. he1 is one semitone above E and is written E#4, not F4. The step
    // block row expects no tooltip at all.
    void tooltips_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("tooltip");
        QTest::newRow("E0") << "E0"
                            << "E2";
        QTest::newRow("a3") << "a3"
                            << "C3";
        QTest::newRow("he1") << "he1"
                             << "E#4";
        QTest::newRow("he5") << "he5"
                             << "A4";
        QTest::newRow("step block") << "step3block"
                                    << "";
        QTest::newRow("hammerbutton") << "hammerbutton"
                                      << "Play next note without plucking again";
        QTest::newRow("globaldampbar") << "globaldampbar"
                                       << "Adjust global muting";
        QTest::newRow("localdampbar") << "localdampbar"
                                      << "Local dampening";
        QTest::newRow("Label7") << "Label7"
                                << "Generates a 1 bar loop";
        QTest::newRow("Label8") << "Label8"
                                << "Adds 3 bars to end of loop for string to ring out";
    }
    void tooltips() {
        QFETCH(QString, name);
        QFETCH(QString, tooltip);
        MainHarness h;
        QCOMPARE(h.find(name.toUtf8().constData())->toolTip(), tooltip);
    }

    // A right or middle button only flashes the pressed picture; no setting changes.
    void smallbuttonfeedback_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::newRow("hammerbutton") << "hammerbutton" << Qt::RightButton;
        QTest::newRow("advbutton") << "advbutton" << Qt::RightButton;
        QTest::newRow("timbrebutton") << "timbrebutton" << Qt::MiddleButton;
        QTest::newRow("Outputbutton") << "Outputbutton" << Qt::RightButton;
    }
    void smallbuttonfeedback() {
        QFETCH(QString, name);
        QFETCH(Qt::MouseButton, button);
        MainHarness h;
        QVERIFY(h.start());
        const QByteArray n = name.toUtf8();
        const auto* control = h.find<PictureBox>(n.constData());
        // A copy taken before the press, so the checks after the release compare with the old
        // values and not with the live settings.
        const Settings before = h.model.settings;
        h.press(h.at(n.constData()), button);
        // Copies of a pixmap share one cache key until one of them is altered, so equal keys mean
        // that the control shows this very picture; no pixels need comparing.
        QCOMPARE(control->picture().cacheKey(), h.window->pictures().smallpressed.cacheKey());
        h.release(h.at(n.constData()), button);
        QCOMPARE(control->picture().cacheKey(), h.window->pictures().smallreleased.cacheKey());
        QCOMPARE(h.model.settings.advancemode, before.advancemode);
        QCOMPARE(h.model.settings.nylon, before.nylon);
        QCOMPARE(h.model.settings.loopmode, before.loopmode);
        // A hammer-on is kept in the step and not in the settings, so it needs a check of its own
        // beside the three above.
        QCOMPARE(h.model.pattern.step(1).hammer, 0);
    }

    // The pressed picture stays until the pointer moves; only a release over it renders.
    void renderbuttonfeedback() {
        MainHarness h;
        QVERIFY(h.start());
        const auto* render = h.find<PictureBox>("renderbutton");
        const Pictures& pictures = h.window->pictures();
        h.press(h.at("renderbutton"));
        QCOMPARE(render->picture().cacheKey(), pictures.renderpressed.cacheKey());
        // The point (20, 10) is still inside the button, which is 113 by 25. So it is the movement
        // itself, not leaving the button, that brings the released picture back.
        QTest::mouseMove(h.window->windowHandle(), h.at("renderbutton", QPoint(20, 10)));
        QCOMPARE(render->picture().cacheKey(), pictures.renderreleased.cacheKey());
        // The press grabbed the mouse for renderbutton, so this release reaches it although the
        // pointer is over Label14. It must see that the pointer is elsewhere and not render.
        h.release(h.at("Label14"));
        QCOMPARE(h.rendercalls, 0);
        h.click(h.at("renderbutton"));
        QCOMPARE(h.rendercalls, 1);
    }

    // The release completes the entry for the pressed fret position, wherever it happens.
    void fretreleasegoestopressed() {
        MainHarness h;
        QVERIFY(h.start());
        h.press(h.at("a3"));
        // he5 is only where the pointer ends up. The mouse stays grabbed by a3, so the note
        // entered is a3's 48, and the block and pitch label of step 1 follow it.
        h.release(h.at("he5"));
        QCOMPARE(h.model.pattern.step(1).note, 48);
        QCOMPARE(h.model.pattern.step(1).level, levelon);
        QCOMPARE(h.find<ShapeBox>("step1block")->fill(), QColor(looks::black));
        QCOMPARE(h.find<CaptionLabel>("pitchlabel1")->text(), "C3");
    }

    // Where two fret positions overlap the higher code takes the press; a gap takes none.
    void fretunderpointer_data() {
        QTest::addColumn<QPoint>("point"); // in the fretboard panel
        QTest::addColumn<int>("code");     // the note step 1 holds after a click there
        // places_data puts he5 at y 40 to 56 and g2 at y 80 to 96, so y 56 is the last row of one
        // and y 80 the first row of the other, just where neighbouring strings meet. y 100 lies
        // below both, in a gap.
        QTest::newRow("high E over B") << QPoint(100, 56) << 70;
        QTest::newRow("B over G") << QPoint(100, 80) << 64;
        QTest::newRow("fret 1 over the open string") << QPoint(64, 130) << 46;
        // firstfret is the note step 1 holds when no entry was made, so a click in a gap must
        // leave it there. The cast gives the value the type the column was declared with, as Qt
        // Test demands of each value in a row.
        QTest::newRow("between G and D") << QPoint(100, 100) << int(firstfret);
        QTest::newRow("between frets 1 and 2") << QPoint(176, 130) << int(firstfret);
    }
    void fretunderpointer() {
        QFETCH(QPoint, point);
        QFETCH(int, code);
        MainHarness h;
        QVERIFY(h.start());
        // The point is handed to the window and not to one fret, so the control lying on top there
        // gets the click. The stacking order of the frets thus decides the result.
        h.click(h.at("fretpanel", point));
        QCOMPARE(int(h.model.pattern.step(1).note), code);
    }

    // Each press and release of a double click is a note entry: auto advance moves twice.
    void doubleclickenterstwice() {
        MainHarness h;
        QVERIFY(h.start());
        h.click(h.at("advbutton"));
        QCOMPARE(h.model.settings.advancemode, 1);
        // This sends press, release, double-click press and release. The first pair enters a3 in
        // step 1 and advances to 2; the second enters it in step 2 and advances to 3. If the
        // double-click press were ignored, the current step would be 2.
        QTest::mouseDClick(h.window->windowHandle(), Qt::LeftButton, {}, h.at("a3"));
        QCOMPARE(h.model.settings.currentstep, 3);
        QCOMPARE(h.model.pattern.step(2).note, 48);
    }

    void clicksleavethefocus() {
        MainHarness h;
        QVERIFY(h.start());
        QVERIFY(QTest::qWaitForWindowActive(h.window.get()));
        // The window opens with the focus in Speed, so moving it to Shuffle first shows that a
        // click can move the focus, and that the clicks below leave it alone.
        h.click(h.at("Shuffle"));
        QWidget* shuffle = h.find("Shuffle");
        QCOMPARE(QApplication::focusWidget(), shuffle);
        for (const char* name : {"E0", "step3block", "Step1text", "pitchlabel5", "advbutton",
                                 "renderbutton", "Label3"}) {
            h.click(h.at(name));
            // The name is given as the message because the check sits in a loop: a failure then
            // tells which control took the focus.
            QVERIFY2(QApplication::focusWidget() == shuffle, name);
        }
    }

    // The field that has the focus when the window opens is not validated by that; typing
    // changes only the text; the focus leaving the field validates it.
    void tempofield() {
        MainHarness h;
        QVERIFY(h.start());
        QVERIFY(QTest::qWaitForWindowActive(h.window.get()));
        auto* speed = h.find<QLineEdit>("Speed");
        QCOMPARE(QApplication::focusWidget(), speed);
        // With no pattern file and no host tempo the setting stays 0 until the field is validated.
        // A value other than 0 here would mean that opening the window had already validated it.
        QCOMPARE(h.model.settings.tempo, 0);
        speed->selectAll();
        QTest::keyClicks(speed, "25");
        QCOMPARE(h.model.view.speedtext, "25");
        QCOMPARE(h.model.settings.tempo, 0);
        QTest::keyClick(speed, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), h.find("Shuffle"));
        // Leaving the field turns the typed 25 into 30 and stores the result in two places: the
        // field's text and the setting.
        QCOMPARE(speed->text(), "30");
        QCOMPARE(h.model.settings.tempo, 30);
    }

    // The program moves a bar without its handler; the user's move runs it.
    void globalbar() {
        MainHarness h(preparedfile());
        QVERIFY(h.start());
        auto* bar = h.find<QSlider>("globaldampbar");
        QCOMPARE(bar->value(), 5);
        // Start-up set the bar to 5, yet the steps still hold 0 and 9 from the file. Had that move
        // run the handler, it would have overwritten the damping of every step.
        QCOMPARE(h.model.pattern.step(1).damp, 0);
        QCOMPARE(h.model.pattern.step(3).damp, 9);
        QTest::keyClick(bar, Qt::Key_Right);
        QCOMPARE(bar->value(), 6);
        for (int k = 1; k <= stepcount; ++k)
            QCOMPARE(h.model.pattern.step(k).damp, 6);
    }

    // A right press opens the pop-up under the block; a release on its face beside the bar
    // closes it, and a cursor move closes it too, without handing its focus to a field.
    void dampenpopup() {
        MainHarness h(preparedfile());
        QVERIFY(h.start());
        QVERIFY(QTest::qWaitForWindowActive(h.window.get()));
        QWidget* popup = h.find("dampenpopup");
        QVERIFY(!popup->isVisible());
        h.click(h.at("step3block"), Qt::RightButton);
        QVERIFY(popup->isVisible());
        QVERIFY(popup->isEnabled());
        QCOMPARE(popup->pos(), QPoint(173, 70));
        // The pop-up's bar is loaded from the step that was pressed, here the 9 stored for step 3,
        // and not from the global bar's 5.
        QCOMPARE(h.find<QSlider>("localdampbar")->value(), 9);
        // localdampbar starts at x 8, so x 3 hits the face to the left of it. A click on the bar
        // itself, as further below, leaves the pop-up open.
        h.click(h.at("dampenpopupface", QPoint(3, 7)));
        QVERIFY(!popup->isVisible());

        h.click(h.at("step3block"), Qt::RightButton);
        h.click(h.at("localdampbar"));
        QCOMPARE(QApplication::focusWidget(), h.find("localdampbar"));
        h.click(h.at("step5text"));
        QVERIFY(!popup->isVisible());
        // When the widget with the focus is hidden, Qt would normally pass the focus on to the
        // next one in the tab order. That could be a tempo or shuffle field, which would then be
        // validated on leaving though the user never entered it.
        QCOMPARE(QApplication::focusWidget(), nullptr);
    }

    void closefromoutside() {
        MainHarness h;
        QVERIFY(h.start());
        h.window->close();
        // Compares the whole record, so closing must lead to exactly one quit, with no message box
        // before or after it.
        QCOMPARE(h.shell.events, (std::vector<ShellRecord>{{ShellEvent::quit, ""}}));
    }
};

// Supplies a main() that creates the QApplication and runs the slots above. The moc file is
// included below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(MainWindowTest)
#include "mainwindow_test.moc"
