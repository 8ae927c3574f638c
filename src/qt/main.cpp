// The program the host starts: the three windows, the program flow, the event loop.
#include "app/programflow.h"
#include "app/version.h"
#include "qt/aboutform.h"
#include "qt/looks.h"
#include "qt/mainwindow.h"
#include "qt/qtshell.h"
#include "qt/transposeform.h"
#include <QApplication>
#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    using namespace plectora;
    // Taken before Qt reads its own options out of the command line.
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (const auto version = versionrequest(args)) return (std::cout << *version) ? 0 : 1;
    QApplication application(argc, argv);
    looks::prepareapplication();

    QtShell shell;
    MainModel model(shell);
    TransposeDialogModel transposemodel;
    FlowHandlers flow{[&] { initall(model, args); }, [&] { rendergo(model); },
                      [&] { closeprog(model); }};
    TMain Main(model, flow);
    shell.setowner(&Main);
    Tform2 form2(&Main);
    Ttransposeform transposeform(transposemodel, model, &Main);
    Main.setdialogs(&form2, &transposeform);

    // PLECTORA_EXIT_AFTER_STARTUP=1 ends the program once the window has been painted and
    // start-up has run, so that scripts/bench-startup.sh can time a launch from exec to exit.
    if (qEnvironmentVariableIsSet("PLECTORA_EXIT_AFTER_STARTUP"))
        Main.onready = [] { QCoreApplication::quit(); };

    Main.show();
    application.exec();
    return 0;
}
