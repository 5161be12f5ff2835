// SPDX-License-Identifier: GPL-3.0-or-later
// The program entry: read the command line, reach the port, give up every privilege the window
// does not need, then create the main window and run it, or capture frames without a window.
#include "core/files/reference_trace.h"
#include "ports/path_lookup.h"
#include "ports/port_choice.h"
#include "ports/privileges.h"
#include "program/capture.h"
#include "program/command_line.h"
#include "program/standard_descriptors.h"
#include "program/stop_signals.h"
#include "window/display_connection.h"
#include "window/tform1.h"
#include "window/window_texts.h"

#include <csignal>
#include <cstdio>
#include <optional>

int main(int argc, char** argv)
{
    using namespace torvane;

    if (!openClosedStandardDescriptors()) {
        return 1;
    }
    // Before anything can wait: a stop in the first instant ends the program the clean way too.
    StopSignalCatch stopSignalCatch;
    // A reader that has gone makes a write fail with EPIPE, which the program reports or gets
    // over, instead of ending it: the window then stops its timing lines and goes on.
    std::signal(SIGPIPE, SIG_IGN);

    // Nothing of a set-id install is trusted, not even the command line's parser.
    if (const auto refusal = setIdInstallRefusal()) {
        std::fprintf(stderr, "torvane: %s\n", refusal->c_str());
        return 1;
    }
    const CommandLine commandLine = parseCommandLine(argc, argv);
    if (commandLine.exit) {
        std::fputs(commandLine.exit->text.c_str(), commandLine.exit->toStderr ? stderr : stdout);
        return commandLine.exit->status;
    }

    // The port permission is asked for on this thread, the one that later runs the window, and
    // before the privileges go: the processor checks it at each access, so once granted it
    // outlives the capability that allowed it. A device path is looked up as the user the
    // process is to become: its refusal tells him nothing of a folder he may not search.
    std::optional<PathLookupIdentity> lookingUpAs;
    if (const std::optional<InvokingUser> user = userToBecome()) {
        lookingUpAs = pathLookupIdentityOf(*user);
    }
    const std::unique_ptr<Port> port = openPort(commandLine.port, lookingUpAs);
    if (const auto failure = dropPrivileges()) {
        std::fprintf(stderr, "torvane: %s\n", failure->c_str());
        return 1;
    }

    // A capture needs no application object, hence no display.
    if (commandLine.capture) {
        return runCapture(*port, commandLine, stopSignalCatch);
    }

    // The reference trace is read as the user, and refused before any window, as a bad option.
    std::optional<FrameSamples> reference;
    if (commandLine.reference) {
        FrameReading lue = readReferenceFile(*commandLine.reference);
        if (!lue.samples) {
            std::fprintf(
                stderr, "torvane: %s\n",
                texts::impossibleDOuvrir(*commandLine.reference, lue.refusal).toUtf8().constData());
            return kUsageExitStatus;
        }
        reference = lue.samples;
    }

    // The application object takes Qt's own options from argv, which the parser left for it.
    const std::unique_ptr<TorvaneApplication> application = reachDisplay(argc, argv);
    TForm1 form(*port, {.frames = frameOptions(commandLine),
                        .measurements = commandLine.measurements,
                        .mode = commandLine.triggerMode,
                        .synchro = commandLine.synchro,
                        .niveau = commandLine.level,
                        .fenetreDeclenchement = commandLine.triggerWindow,
                        .fenetreSpectre = commandLine.spectrum});
    StopSignals stopSignals(stopSignalCatch);
    QObject::connect(&stopSignals, &StopSignals::stopRequested, application.get(),
                     &QApplication::closeAllWindows);
    // A session logout ends the program as its close box does: nothing is kept between runs.
    QObject::connect(application.get(), &QGuiApplication::commitDataRequest, application.get(),
                     &QApplication::closeAllWindows);

    if (reference) {
        form.chargeReference(*reference);
    }
    form.showCentred();
    return QApplication::exec();
}
