// The program: as the host starts it, in the editing mode (--edit) or as the plugin's editor
// (--plugin-editor); the three windows, the program flow, the event loop.
#include "app/document.h"
#include "app/listening.h"
#include "app/ownmodes.h"
#include "app/programflow.h"
#include "app/version.h"
#include "audio/audioplayer.h"
#include "lv2ui/editorprotocol.h"
#include "qt/aboutform.h"
#include "qt/displaycheck.h"
#include "qt/documentprompts.h"
#include "qt/editmode.h"
#include "qt/looks.h"
#include "qt/mainwindow.h"
#include "qt/plugineditor.h"
#include "qt/qtshell.h"
#include "qt/transposeform.h"
#include <QApplication>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// What a command line gets before any window: the answer for --version and --help, or a
// reason to end. Nothing when the program goes on to its window.
std::optional<int> answerwithoutwindow(const std::vector<std::string>& args,
                                       const std::optional<plectora::EditRequest>& edit) {
    using namespace plectora;
    if (const auto version = versionrequest(args)) return (std::cout << *version) ? 0 : 1;
    if (helprequest(args)) return (std::cout << programusage) ? 0 : 1;
    if (edit && edit->error) {
        std::fprintf(stderr, "%s\n", edit->error->c_str());
        return 1;
    }
    // Tu never starts the program from a terminal; a person who does learns of the modes.
    HostValues unused;
    if (!edit && !getparams(args, unused) && ::isatty(STDERR_FILENO))
        std::fprintf(stderr, "%s\n", terminalhint);
    // With no window to show, the program ends as at every other end: exit code 0.
    if (const std::optional<std::string> problem = displayproblem()) {
        std::fprintf(stderr, "plectora: %s\n", problem->c_str());
        return 0;
    }
    return std::nullopt;
}

} // namespace

int main(int argc, char** argv) {
    using namespace plectora;
    // The host's parameters belong to the program alone: Qt sees only the program's name, so
    // that a path such as "-display" or "-platform" is never taken for one of its options.
    const std::vector<std::string> args(argv + 1, argv + argc);
    int qtargc = 1;
    looks::beforeapplication();

    // The plugin's UI starts its editor so; it has a window of its own.
    if (!args.empty() && args[0] == editorlink::editorparameter) return runplugineditor(args, argv);
    const std::optional<EditRequest> edit = editrequest(args);
    if (const std::optional<int> code = answerwithoutwindow(args, edit)) return *code;
    QApplication application(qtargc, argv);
    looks::prepareapplication();

    QtShell shell;
    MainModel model(shell);
    TransposeDialogModel transposemodel;
    AudioPlayer audio;
    Listening listening(audio);
    QtDocumentPrompts prompts;
    PatternDocument document(model, prompts);
    // Playback stops first; the files never wait for the audio thread.
    const auto stop = [&] { stopplaying(model, listening); };
    TMain Main(model, edit ? editflow(model, document, edit->path, stop)
                           : hostflow(model, document, args, stop));
    Main.setlistening(&listening);
    shell.setowner(&Main, [&Main] { Main.drawview(); });
    prompts.setowner(&Main);
    RecentFiles recent;
    if (edit) attachdocument(Main, model, document, recent);
    // The dialogs and the icon wait until the window has been painted.
    std::optional<Tform2> form2;
    std::optional<Ttransposeform> transposeform;
    Main.afterpaint = [&] {
        looks::setwindowicon();
        form2.emplace(&Main);
        transposeform.emplace(transposemodel, model, &Main);
        Main.setdialogs(&*form2, &*transposeform);
    };

    // PLECTORA_EXIT_AFTER_STARTUP=1 ends the program once the window has been painted and
    // start-up has run, so that scripts/bench-startup.sh can time a launch from exec to exit.
    if (qEnvironmentVariableIsSet("PLECTORA_EXIT_AFTER_STARTUP"))
        Main.onready = [] { QCoreApplication::quit(); };

    Main.show();
    application.exec();
    // The files are written. Once the audio thread has run, the process ends without the
    // libraries' clean-up, which a thread stuck in a sound server that stopped answering would
    // hold up.
    if (audio.started()) {
        static_cast<void>(audio.finish(std::chrono::milliseconds(300)));
        std::fflush(nullptr);
        std::_Exit(0);
    }
    return 0;
}
