// Every event of the main window, forwarded to its handler.
#include "app/exportmidi.h"
#include "editor/editing.h"
#include "manipulate/patterntools.h"
#include "qt/aboutform.h"
#include "qt/exportdialog.h"
#include "qt/mainwindow.h"
#include "qt/transposeform.h"

namespace plectora {

namespace {

constexpr std::array<PictureButtonId, 4> buttonids = {
    PictureButtonId::hammerbutton, PictureButtonId::advbutton, PictureButtonId::timbrebutton,
    PictureButtonId::Outputbutton};

} // namespace

void TMain::bindbuttons() {
    const std::array<std::function<void(MainModel&)>, 4> clicks = {changehammer, doadvance,
                                                                   changestringtype, changeendtype};
    for (std::size_t i = 0; i < buttonids.size(); ++i) {
        PictureBox* button = controls_.smallbuttons[i];
        const PictureButtonId id = buttonids[i];
        button->onpress = [this, id](MouseButton) { handle([&] { model_.buttondown(id); }); };
        button->onrelease = [this, id](MouseButton) { handle([&] { model_.buttonup(id); }); };
        button->onclick = [this, click = clicks[i]] { handle([&] { click(model_); }); };
    }

    PictureBox* render = controls_.renderbutton;
    render->setMouseTracking(true);
    render->onpress = [this](MouseButton) { handle([this] { model_.renderdown(); }); };
    render->onmove = [this] { handle([this] { model_.renderup(); }); };
    render->onclick = [this] { handle([this] { flow_.rendergo(); }); };
}

void TMain::bindstepbar() {
    for (int k = 1; k <= stepcount; ++k) {
        const std::size_t i = static_cast<std::size_t>(k - 1);
        controls_.steptexts[i]->onclick = [this, k] { handle([&] { gotostep(model_, k); }); };
        controls_.stepblocks[i]->onpress = [this, k](MouseButton button) {
            handle([&] { stepstate(model_, k, button); });
        };
        if (k > 1)
            controls_.pitchlabels[i]->onclick = [this, k] {
                handle([&] { model_.findcomponentno(k); });
            };
    }
}

void TMain::bindfretboard() {
    for (std::uint16_t code = firstfret; code <= lastfret; ++code) {
        ShapeBox* fret = controls_.frets[static_cast<std::size_t>(code - firstfret)];
        fret->onpress = [this, code](MouseButton button) {
            handle([&] { dofret(model_, code, button); });
        };
        fret->onrelease = [this, code](MouseButton button) {
            handle([&] { nextstep(model_, code, button); });
        };
    }
}

void TMain::bindsettings() {
    // Typing only keeps the view's text; the handlers read it when the focus moves.
    connect(controls_.speed, &QLineEdit::textEdited, this,
            [this](const QString& text) { model_.view.speedtext = text.toStdString(); });
    connect(controls_.shuffle, &QLineEdit::textEdited, this,
            [this](const QString& text) { model_.view.shuffletext = text.toStdString(); });
    controls_.speed->onfocus = [this] { handle([this] { SpeedChange(model_); }); };
    controls_.shuffle->onfocus = [this] { handle([this] { changeshuffle(model_); }); };

    // Drawing blocks the bars' signals, so these run for the user's moves only.
    connect(controls_.globaldampbar, &QSlider::valueChanged, this, [this](int position) {
        model_.view.globaldampbar = position;
        handle([&] { globaldamp(model_, position); });
    });
    connect(controls_.localdampbar, &QSlider::valueChanged, this, [this](int position) {
        model_.view.localdampbar = position;
        handle([&] { localdamp(model_, position); });
    });
    controls_.popupface->onrelease = [this](MouseButton) { handle([this] { hidepopup(model_); }); };
}

void TMain::bindmenu() {
    const auto bind = [this](QAction* item, std::function<void()> handler) {
        connect(item, &QAction::triggered, this,
                [this, handler = std::move(handler)] { handle(handler); });
    };
    bind(menu_.clear, [this] { clearClick(model_); });
    bind(menu_.exportmidi, [this] {
        if (const auto path = askmidipath(this, midiexportname(model_.host.patternfile)))
            exportmidi(model_, *path);
    });
    bind(menu_.renderandgo, [this] { flow_.rendergo(); });
    bind(menu_.cancel, [this] { flow_.closeprog(); });
    bind(menu_.transpose, [this] {
        if (transpose_ != nullptr) transpose_->exec();
    });
    bind(menu_.randomall, [this] { RandomallClick(model_); });
    bind(menu_.mixupnotes, [this] { mixupnotesClick(model_); });
    bind(menu_.synctempo, [this] { dotemposync(model_); });
    bind(menu_.about, [this] {
        if (about_ != nullptr) about_->exec();
    });
}

} // namespace plectora
