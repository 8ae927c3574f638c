/*
 * Plays the bar and single notes through Listening::output, with view.barplaying deciding what
 * each request may do. playbar records in queued the inputs of the bar it hands over; followedits
 * compares the present inputs with them to see whether a new bar is due, and followplayback polls
 * the output to move the playhead or end the bar.
 */
#include "app/listening.h"

#include "app/storedpattern.h"
#include "synth/audition.h"
#include <memory>

namespace plectora {

namespace {

std::shared_ptr<const AuditionBar> render(const MainModel& m, const AuditionInputs& in) {
    return std::make_shared<const AuditionBar>(
        renderaudition(in.settings, in.pattern, m.renderer.pluckbuf, in.string));
}

// Clears the view and queued together, so no inputs of a finished bar are left to compare with.
void endbar(MainModel& m, Listening& l) {
    m.view.barplaying = false;
    m.view.playhead = 0;
    l.queued.reset();
}

const char* failuremessage(PlaybackFailure failure) {
    switch (failure) {
    case PlaybackFailure::nodevice:
        return nodevicemessage;
    case PlaybackFailure::notresponding:
        return notrespondingmessage;
    case PlaybackFailure::lost:
        return lostmessage;
    case PlaybackFailure::none:
        break;
    }
    return nullptr;
}

} // namespace

AuditionInputs auditioninputs(const MainModel& m) {
    const LoadedBar bar = storedbar(m);
    return {barsettings(bar.settings), bar.pattern, m.renderer.string};
}

void playbar(MainModel& m, Listening& l) {
    if (m.view.barplaying) return;
    l.queued = auditioninputs(m);
    l.output.playbar(render(m, *l.queued));
    m.view.barplaying = true;
    m.view.playhead = 0;
}

void stopplaying(MainModel& m, Listening& l) {
    l.output.stop();
    endbar(m, l);
}

void playorstop(MainModel& m, Listening& l) {
    if (m.view.barplaying)
        stopplaying(m, l);
    else
        playbar(m, l);
}

void changehearnotes(MainModel& m) {
    m.view.hearnotes = !m.view.hearnotes;
}

// The settings are the validated ones, but the note comes from the pattern as it stands, and it is
// plucked on notestring rather than on the renderer's string.
void noteentered(MainModel& m, Listening& l, int k) {
    if (!m.view.hearnotes || m.view.barplaying || !isstep(k)) return;
    const AuditionInputs in = auditioninputs(m);
    l.output.playnote(std::make_shared<const std::vector<std::int16_t>>(
        rendernote(in.settings, m.pattern, k, m.renderer.pluckbuf, l.notestring)));
}

void followedits(MainModel& m, Listening& l) {
    if (!m.view.barplaying) return;
    AuditionInputs now = auditioninputs(m);
    // A setting changed and put back between two calls compares equal, so nothing is rendered.
    if (l.queued && *l.queued == now) return;
    l.queued = std::move(now);
    l.output.nextbar(render(m, *l.queued));
}

bool followplayback(MainModel& m, Listening& l) {
    const PlaybackStatus status = l.output.poll();
    // Taken before the test below, so it is also up to date when no bar plays.
    l.untilnextstep = status.untilnextstep;
    if (!m.view.barplaying) return false;
    if (const char* message = failuremessage(status.failure)) {
        // Ended before the message is shown, so anything that runs while the box is open finds no
        // bar playing.
        endbar(m, l);
        m.shell.showmessage(message);
        return false;
    }
    if (!status.barplaying) {
        endbar(m, l);
        return false;
    }
    m.view.playhead = status.heardstep;
    return true;
}

} // namespace plectora
