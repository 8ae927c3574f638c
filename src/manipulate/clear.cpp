// "Clear pattern": sixteen silent steps on the open low E string and no shuffle.
#include "manipulate/patterntools.h"
#include "pattern/patternfile.h"
#include <string>

namespace plectora {

void clearClick(MainModel& m) {
    defaultpattern(m.pattern);
    m.showpitchlabels(PitchLabels::all);
    m.settings.shuffle = 0;
    m.view.shuffletext = std::to_string(m.settings.shuffle);
    m.colourblocks();
    m.setactivestep(1);
}

} // namespace plectora
