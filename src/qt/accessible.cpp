/*
 * Lets assistive tools see and work the program's own widgets, and keeps their spoken texts
 * current. Once registered, the factory here hands Qt an interface chosen by a widget's dynamic
 * type. A screen reader's action goes through MouseControl::clickwith and so runs the same
 * callbacks as the mouse. Fixed names are set on widgets found by object name or taken from
 * MainControls, the changing ones are copied from a MainSpoken, and both go through setspoken.
 */
#include "qt/accessible.h"

#include "qt/controls.h"
#include "qt/looks.h"
#include "view/tooltips.h"
#include <QAccessible>
#include <QAccessibleWidget>
#include <QSlider>
#include <algorithm>
#include <vector>

namespace plectora {

namespace {

// A picture, shape or label: a button where it has something to press, text or a picture
// where it has not. Its actions are the left button's click and, where the right button does
// something else, the right button's.
class ControlAccessible : public QAccessibleWidget {
public:
    explicit ControlAccessible(MouseControl* control)
        : QAccessibleWidget(control), control_(control) {}

    // Asked each time: a control's handlers are bound after it is made.
    QAccessible::Role role() const override {
        // The label test comes first, so a label remains static text even when it has a handler,
        // although its actions are still offered.
        if (dynamic_cast<const CaptionLabel*>(control_) != nullptr) return QAccessible::StaticText;
        if (control_->onclick || control_->onpress) return QAccessible::Button;
        if (dynamic_cast<const PictureBox*>(control_) != nullptr) return QAccessible::Graphic;
        return QAccessible::Grouping;
    }

    QString text(QAccessible::Text t) const override {
        QString text = QAccessibleWidget::text(t);
        // A name set on the widget wins; only a label without one falls back to the text it shows.
        if (t == QAccessible::Name && text.isEmpty())
            if (const auto* label = dynamic_cast<const CaptionLabel*>(control_))
                text = label->text();
        return text;
    }
    QStringList actionNames() const override {
        QStringList names;
        if (control_->onclick || control_->onpress) names << pressAction();
        if (control_->onpress) names << showMenuAction();
        return names;
    }
    void doAction(const QString& action) override {
        if (action == pressAction()) control_->clickwith(MouseButton::left);
        if (action == showMenuAction()) control_->clickwith(MouseButton::right);
    }

private:
    MouseControl* control_;
};

// The step bar's children are made in the order that stacks them, which is not the steps'
// order; a screen reader meets them step by step, 1 to 16, each step's from the top.
class StepBarAccessible : public QAccessibleWidget {
public:
    explicit StepBarAccessible(QWidget* bar) : QAccessibleWidget(bar, QAccessible::Grouping) {}

    // The list is built afresh on each call, so count, indices and children follow the widgets as
    // they are now.
    int childCount() const override { return static_cast<int>(ordered().size()); }
    QAccessibleInterface* child(int index) const override {
        const std::vector<QWidget*> children = ordered();
        if (index < 0 || index >= static_cast<int>(children.size())) return nullptr;
        return QAccessible::queryAccessibleInterface(children[static_cast<std::size_t>(index)]);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        const std::vector<QWidget*> children = ordered();
        const auto found = std::find(children.begin(), children.end(), child->object());
        return found == children.end() ? -1 : static_cast<int>(found - children.begin());
    }

private:
    std::vector<QWidget*> ordered() const {
        // Only direct children belong here, since deeper widgets are reached through their own
        // parents' interfaces. Raising or lowering a widget reorders this list, hence the sort.
        const QList<QWidget*> found = widget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        std::vector<QWidget*> children(found.begin(), found.end());
        // A widget without the step property reads as 0 and comes before step 1. Within a step the
        // smaller y goes first: step 2 at y 5, step 2 at y 20, then step 3 at y 0. Equal pairs
        // keep their stacking order.
        std::stable_sort(children.begin(), children.end(), [](QWidget* a, QWidget* b) {
            const int stepa = a->property(stepproperty).toInt();
            const int stepb = b->property(stepproperty).toInt();
            return stepa != stepb ? stepa < stepb : a->y() < b->y();
        });
        return children;
    }
};

// The class name Qt passes is ignored: these widgets declare no meta-object of their own, so it
// would only name a Qt base class, and dynamic_cast tells them apart.
QAccessibleInterface* accessiblefor(const QString&, QObject* object) {
    if (auto* control = dynamic_cast<MouseControl*>(object)) return new ControlAccessible(control);
    // This test must stand before the general Panel one, which would also match the step bar and
    // lose its ordering.
    if (auto* bar = dynamic_cast<Panel*>(object); bar != nullptr && bar->objectName() == "Panel2")
        return new StepBarAccessible(bar);
    if (auto* panel = dynamic_cast<Panel*>(object))
        return new QAccessibleWidget(panel, QAccessible::Grouping);
    if (auto* line = dynamic_cast<BevelLine*>(object))
        return new QAccessibleWidget(line, QAccessible::Separator);
    return nullptr;
}

void name(QWidget* parent, const char* child, const Spoken& spoken) {
    // findChild searches at every depth, and a name that matches nothing is skipped without a
    // sign.
    if (auto* w = parent->findChild<QWidget*>(child)) setspoken(w, spoken);
}

} // namespace

void installaccessibility() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    QAccessible::installFactory(accessiblefor);
}

void setspoken(QWidget* control, const Spoken& spoken) {
    const QString name = looks::qtext(spoken.name);
    const QString description = looks::qtext(spoken.description);
    // speak covers many controls in one call; comparing first keeps unchanged ones from sending
    // change events to the screen reader.
    if (control->accessibleName() != name) control->setAccessibleName(name);
    if (control->accessibleDescription() != description)
        control->setAccessibleDescription(description);
}

// Needs the children built with their object names set, since several are found by name alone.
void nameclient(QWidget* client, MainControls& c) {
    setspoken(client, {"Pattern", "One bar of sixteen steps, the fretboard and the settings"});
    name(client, "Panel2", {"Steps", "The sixteen steps of the bar"});
    name(client, "Image1", {"Step strip", ""});
    name(client, "fretpanel", {"Notes", "The fretboard: each position enters its note"});
    name(client, "fretboard", {"Fretboard", ""});
    name(client, "Bevel1", {"Line", ""});
    name(client, "Bevel3", {"Line", ""});
    setspoken(c.renderbutton, {"Render and go", tooltips::renderbutton});
    setspoken(c.speed, {"Tempo", tooltips::speed});
    setspoken(c.shuffle, {"Shuffle", tooltips::shuffle});
    setspoken(c.globaldampbar, {"Global Dampening", "Adjust global muting, NONE to MAX"});
    setspoken(c.dampenpopup, {"Step damping", ""});
    setspoken(c.popupface, {"Step damping", "A release here closes it"});
}

void speak(MainControls& c, QWidget* playbutton, const MainSpoken& s) {
    for (std::size_t i = 0; i < stepcount; ++i) {
        setspoken(c.stepblocks[i], s.stepblocks[i]);
        setspoken(c.steptexts[i], s.steptexts[i]);
        setspoken(c.cursors[i], s.cursors[i]);
        setspoken(c.pitchlabels[i], s.pitchlabels[i]);
    }
    for (std::size_t i = 0; i < fretpositioncount; ++i)
        setspoken(c.frets[i], s.frets[i]);
    // The number of buttons comes from the controls, so s.smallbuttons needs at least as many
    // entries, in the same order.
    for (std::size_t i = 0; i < c.smallbuttons.size(); ++i)
        setspoken(c.smallbuttons[i], s.smallbuttons[i]);
    setspoken(c.hammerled, s.hammerled);
    setspoken(c.advledall, s.advledall);
    setspoken(c.advledmark, s.advledmark);
    setspoken(c.steelled, s.steelled);
    setspoken(c.nylonled, s.nylonled);
    setspoken(c.loopled, s.loopled);
    setspoken(c.decayled, s.decayled);
    setspoken(c.localdampbar, s.localdampbar);
    if (playbutton != nullptr) setspoken(playbutton, s.playbutton);
}

} // namespace plectora
