// The program the host starts: the three windows, the program flow, the event loop.
#include "app/listening.h"
#include "app/programflow.h"
#include "app/version.h"
#include "audio/audioplayer.h"
#include "lv2ui/editorprotocol.h"
#include "qt/aboutform.h"
#include "qt/displaycheck.h"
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
#include <string>
#include <vector>

int main(int argc, char** argv) {
    using namespace plectora;
    // The host's parameters belong to the program alone: Qt sees only the program's name, so
    // that a path such as "-display" or "-platform" is never taken for one of its options.
    const std::vector<std::string> args(argv + 1, argv + argc);
    int qtargc = 1;

    if (const auto version = versionrequest(args)) return (std::cout << *version) ? 0 : 1;
    if (!args.empty() && args[0] == editorlink::editorparameter) return runplugineditor(args, argv);
    // With no window to show, the program ends as at every other end: exit code 0.
    if (const std::optional<std::string> problem = displayproblem()) {
        std::fprintf(stderr, "plectora: %s\n", problem->c_str());
        return 0;
    }
    QApplication application(qtargc, argv);
    looks::prepareapplication();

    QtShell shell;
    MainModel model(shell);
    TransposeDialogModel transposemodel;
    AudioPlayer audio;
    Listening listening(audio);
    // Playback stops first; the files never wait for the audio thread.
    FlowHandlers flow{[&] { initall(model, args); },
                      [&] {
                          stopplaying(model, listening);
                          rendergo(model);
                      },
                      [&] {
                          stopplaying(model, listening);
                          closeprog(model);
                      }};
    TMain Main(model, flow);
    Main.setlistening(&listening);
    shell.setowner(&Main, [&Main] { Main.drawview(); });
    Tform2 form2(&Main);
    Ttransposeform transposeform(transposemodel, model, &Main);
    Main.setdialogs(&form2, &transposeform);

    // PLECTORA_EXIT_AFTER_STARTUP=1 ends the program once the window has been painted and
    // start-up has run, so that scripts/bench-startup.sh can time a launch from exec to exit.
    if (qEnvironmentVariableIsSet("PLECTORA_EXIT_AFTER_STARTUP"))
        Main.onready = [] { QCoreApplication::quit(); };

    Main.show();
    application.exec();
    // An audio thread stuck in a sound server that stopped answering would hold up the end of
    // the process, and so would the audio library's own clean-up: the files are written, so
    // the process ends without waiting.
    if (!audio.finish(std::chrono::milliseconds(300))) std::_Exit(0);
    return 0;
}
