/*
 * Recognises the help and editing command lines and holds the texts for the terminal. Both tests
 * look for their option in the first parameter alone, so "--edit" further along the line is not
 * seen as a request.
 */
#include "app/ownmodes.h"

namespace plectora {

// Neither function below matches -v or --version, so a change to those options has to be carried
// into this text by hand.
const char* const programusage =
    "Usage: plectora HOSTVERSION NUMBER SAMPLEFILE [PATTERNFILE [TEMPO]]\n"
    "       plectora --edit [PATTERN_FILE]\n"
    "       plectora -h | --help | -v | --version\n"
    "\n"
    "As the host Tu starts it: HOSTVERSION (2 or more when TEMPO follows) and NUMBER are\n"
    "integers; \"Render and go\" writes SAMPLEFILE (raw signed 16-bit little-endian mono,\n"
    "44100 Hz) and stores the pattern in PATTERNFILE, which start-up reads when it exists;\n"
    "\"Cancel\" ends and writes nothing. Parameters that cannot be used show \"Invalid\n"
    "parameters passed by Tu!\". The exit code is 0 at every end.\n"
    "\n"
    "--edit opens PATTERN_FILE (a new pattern to be stored there when it does not exist, an\n"
    "untitled one without it) for editing on its own: the File menu has New (Ctrl+N),\n"
    "Open... (Ctrl+O), Save (Ctrl+S), Save As... (Ctrl+Shift+S), Export audio... (WAV, FLAC\n"
    "or AIFF), Export MIDI... and Quit (Ctrl+Q); changes that are not saved are asked about\n"
    "before they are dropped.\n"
    "\n"
    "  -h, --help     print this and exit\n"
    "  -v, --version  print the version and exit\n"
    "\n"
    "Both must come first; see plectora(1) and plectora-render(1).\n";

const char* const terminalhint =
    "plectora: started without the host's parameters; to edit a pattern file, run "
    "plectora --edit [PATTERN_FILE] (plectora --help lists every mode)";

// Further parameters are ignored: "--help riff.pat" still asks for help.
bool helprequest(const std::vector<std::string>& args) {
    return !args.empty() && (args.front() == "--help" || args.front() == "-h");
}

// No value means the line is not an --edit line at all, which differs from a request that carries
// an error.
std::optional<EditRequest> editrequest(const std::vector<std::string>& args) {
    if (args.empty() || args.front() != "--edit") return std::nullopt;
    // The count includes --edit itself: "--edit a.pat" makes 2 and passes, "--edit a.pat b.pat"
    // makes 3 and gives the error.
    if (args.size() > 2) return EditRequest{"", "plectora: --edit takes one pattern file at most"};
    return EditRequest{args.size() == 2 ? args[1] : "", std::nullopt};
}

} // namespace plectora
