/*
 * Decides when a rendered bar replaces the one in force, and hands back the bars it has done with.
 * Each request raises a generation number, and an arriving bar of another generation is retired at
 * once unless it is a preview. A matching bar waits in pending_ for the bar line, or goes in
 * sooner where trymidbarswap allows it. Retired bars are chained through nextretired until release
 * accepts the chain.
 */
#include "lv2/barschedule.h"

#include <algorithm>

namespace plectora::lv2 {

namespace {

bool samekey(const BarRequest& a, double bpm, double beatsperbar) {
    return a.bpm == bpm && a.beatsperbar == beatsperbar;
}

} // namespace

const BarRequest& BarSchedule::request(double bpm, double beatsperbar) {
    requested_ = {bpm, beatsperbar, requested_.generation + 1, key_};
    return requested_;
}

bool BarSchedule::setkey(const std::optional<Key>& key) {
    if (key == key_) return false;
    key_ = key;
    return true;
}

void BarSchedule::takechords(HostBar* carrier) {
    for (HostBar* bar : {current_, pending_}) {
        // The same address may hold a newer bar by now: the request and bytes must match.
        if (!bar || bar != carrier->chordsof ||
            bar->request.generation != carrier->request.generation || bar->bytes != carrier->bytes)
            continue;
        // Chords already set are kept, and the carrier is then retired with its own still in it.
        if (std::all_of(bar->chords.begin(), bar->chords.end(),
                        [](const HostBar* moved) { return !moved; }))
            std::swap(bar->chords, carrier->chords);
        break;
    }
    retire(carrier);
}

void BarSchedule::clockmoved(const ClockMove& move, bool patternset) {
    if (!samekey(requested_, move.bpm, move.beatsperbar) && (current_ || patternset)) {
        request(move.bpm, move.beatsperbar);
        actions_.askrender();
    }
    if (!move.rolling) return;
    if (!move.rolledbefore || move.move == BarMove::relocated) {
        barrequest_ = requested_;
        if (pending_) swapin(move.frame);
    } else if (move.move == BarMove::retimed) {
        // Moving barrequest_ on makes a current_ of an older generation overdue, so its
        // replacement need not wait for the bar line.
        barrequest_ = requested_;
        trymidbarswap(move.frame, true);
    }
}

void BarSchedule::barline(std::int64_t frame) {
    barrequest_ = requested_;
    reread_ = false;
    if (pending_) swapin(frame);
}

Arrival BarSchedule::arrive(HostBar* bar, std::int64_t frame, bool rolling) {
    if (bar->preview) {
        retire(preview_);
        preview_ = bar;
        previewat_ = 0;
        return Arrival::preview;
    }
    if (bar->request.generation != requested_.generation) {
        retire(bar);
        return Arrival::stale;
    }
    retire(pending_);
    pending_ = bar;
    trymidbarswap(frame, rolling);
    return pending_ ? Arrival::waiting : Arrival::inforce;
}

bool BarSchedule::rereaddue() {
    if (reread_) return false;
    reread_ = true;
    return true;
}

HostBar* BarSchedule::restore(double bpm, double beatsperbar) {
    request(bpm, beatsperbar);
    barrequest_ = requested_;
    // Chained here and not through retire, which would offer the bars to release: the caller gets
    // the whole chain, bars retired earlier included.
    for (HostBar* bar : {pending_, current_}) {
        if (!bar) continue;
        bar->nextretired = retired_;
        retired_ = bar;
    }
    pending_ = nullptr;
    current_ = nullptr;
    HostBar* dropped = retired_;
    retired_ = nullptr;
    return dropped;
}

void BarSchedule::restored(HostBar* bar, std::int64_t frame) {
    // The old current_ is not retired here, so restore must have emptied it first.
    current_ = bar;
    if (bar) actions_.swapped(*bar, frame);
}

void BarSchedule::previewplayed(std::size_t count) {
    if (!preview_) return;
    previewat_ += count;
    if (previewat_ >= preview_->frames.size()) endpreview();
}

void BarSchedule::endpreview() {
    retire(preview_);
    preview_ = nullptr;
}

void BarSchedule::offerretired() {
    // A refused chain stays in retired_ and can be offered again.
    if (retired_ && actions_.release(retired_)) retired_ = nullptr;
}

void BarSchedule::trymidbarswap(std::int64_t frame, bool rolling) {
    if (!pending_) return;
    const bool idle = !current_ || !rolling;
    // With current_ at generation 4, a request 5 made in mid-bar leaves barrequest_ at 4, and bar
    // 5 waits for the bar line. After a retimed move barrequest_ is 5 as well, so bar 5 goes in at
    // once.
    const bool overdue = current_ && current_->request.generation != barrequest_.generation &&
                         pending_->request.generation == barrequest_.generation;
    if (idle || overdue) swapin(frame);
}

void BarSchedule::swapin(std::int64_t frame) {
    HostBar* bar = pending_;
    pending_ = nullptr;
    retire(current_);
    current_ = bar;
    actions_.swapped(*bar, frame);
}

void BarSchedule::retire(HostBar* bar) {
    if (!bar) return;
    bar->nextretired = retired_;
    retired_ = bar;
    offerretired();
}

} // namespace plectora::lv2
