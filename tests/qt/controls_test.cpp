// What the window's own controls paint: the shape boxes and labels that the playhead and the
// fretboard change at every step, drawn through Qt as the window draws them.
#include "qt/controls.h"
#include "qt/looks.h"
#include "qtapplication.h"
#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace plectora {
namespace {

constexpr QRgb lit = qRgb(214, 20, 16);

// A panel shown as a window of its own. What it shows is read back from the window system
// after Qt has repainted what changed, as the screen gets it: painting the whole panel afresh
// would hide a box that leaves its old pixels behind.
struct OnPanel {
    Panel panel{nullptr, "panel", {0, 0, 640, 160}, QColor(looks::maroon), Bevel::none};
    // After its controls are made, so that the first picture has them all.
    void show() {
        panel.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&panel));
    }
    QImage drawn() {
        QCoreApplication::processEvents();
        return panel.screen()->grabWindow(panel.winId()).toImage();
    }
};

TEST(ShapeBoxDrawing, ShowsWhatLiesBeneathOnceItsFillIsGone) {
    OnPanel w;
    auto* box = new ShapeBox(&w.panel, "box", {10, 10, 17, 17}, true, std::nullopt);
    w.show();
    struct Case {
        std::optional<QColor> fill;
        std::optional<QColor> ring;
        QRgb centre;
        QRgb edge; // a pixel of the ring, one in from the side
    };
    const Case cases[] = {
        {QColor(looks::black), std::nullopt, looks::black, looks::black},
        {QColor(looks::black), QColor(lit), looks::black, lit},
        {std::nullopt, std::nullopt, looks::maroon, looks::maroon},
        {QColor(looks::lightgreen), std::nullopt, looks::lightgreen, looks::lightgreen},
        {std::nullopt, QColor(lit), looks::maroon, lit},
        // Looks it has taken before, as the playhead brings them back.
        {QColor(looks::black), QColor(lit), looks::black, lit},
        {QColor(looks::black), std::nullopt, looks::black, looks::black},
    };
    for (const Case& c : cases) {
        box->setfill(c.fill);
        box->setring(c.ring);
        const QImage image = w.drawn();
        EXPECT_EQ(image.pixel(18, 18), c.centre) << c.fill.has_value() << c.ring.has_value();
        EXPECT_EQ(image.pixel(18, 11), c.edge) << c.fill.has_value() << c.ring.has_value();
        EXPECT_EQ(image.pixel(5, 5), looks::maroon);
    }
}

// The label as Qt's plain text drawing puts it on the same background.
QImage astext(const QString& text, const QFont& font, QColor colour, QSize size, QRgb background) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(background));
    QPainter p(&image);
    p.setFont(font);
    p.setPen(colour);
    p.drawText(QRect(QPoint(0, 0), size), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
    return image;
}

void expectastext(OnPanel& w, const CaptionLabel& label, const QFont& font,
                  QRgb background = looks::maroon) {
    const QImage drawn = w.drawn().copy(label.geometry());
    EXPECT_EQ(drawn.convertToFormat(QImage::Format_RGB32),
              astext(label.text(), font, label.colour(), label.size(), background)
                  .convertToFormat(QImage::Format_RGB32))
        << label.text().toStdString() << " in " << font.toString().toStdString();
}

TEST(CaptionLabelDrawing, DrawsItsLatestTextAndColourAsPlainTextWould) {
    OnPanel w;
    // The step numbers' font.
    const QFont font = looks::arial(13, true, true);
    auto* label = new CaptionLabel(&w.panel, "label", {0, 0}, "1", font, QColor(looks::black));
    w.show();
    struct Case {
        QString text;
        QRgb colour;
    };
    const Case cases[] = {{"1", looks::black}, {"16", looks::black}, {"16", lit}, {"9", lit}};
    for (const Case& c : cases) {
        label->settext(c.text);
        label->setcolour(QColor(c.colour));
        expectastext(w, *label, font);
    }
}

// A step number paints its own background, and a new colour repaints only its letters: every
// pixel they touch must take it, in the colours it has had before too.
TEST(CaptionLabelDrawing, AStepNumberTakesEachNewColourInEveryPixelOfItsLetters) {
    OnPanel w;
    const QFont font = looks::arial(13, true, true);
    std::vector<CaptionLabel*> numbers;
    int left = 0;
    for (const char* text : {"1", "4", "9", "10", "16"}) {
        numbers.push_back(
            new CaptionLabel(&w.panel, "number", {left, 0}, text, font, QColor(looks::black)));
        numbers.back()->setbackground(QColor(looks::lightgreen));
        left += 40;
    }
    w.show();
    for (const QRgb colour : {lit, looks::black, lit})
        for (CaptionLabel* number : numbers) {
            number->setcolour(QColor(colour));
            expectastext(w, *number, font, looks::lightgreen);
        }
}

TEST(CaptionLabelDrawing, DrawsEveryKindOfCaptionAsPlainTextWould) {
    struct Case {
        QString text;
        QFont font;
    };
    const Case cases[] = {
        {"Plectora", looks::arial(120, false, true)},
        {"Enter number of semitones/frets ", looks::arial(11)},
        {"Hammer on", looks::arial(12, true, true)},
        {"Version 1.15 February 2002", looks::arial(13)},
        {"E2", looks::arial(11)},
    };
    for (const Case& c : cases) {
        OnPanel w;
        const auto* label =
            new CaptionLabel(&w.panel, "label", {0, 0}, c.text, c.font, QColor(looks::white));
        w.show();
        expectastext(w, *label, c.font);
    }
}

} // namespace
} // namespace plectora
