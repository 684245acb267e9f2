// Shows every shared control in its states. With --grab FILE it renders the window
// offscreen to a PNG and quits, for screenshots.
#include "views/controls/Theme.h"
#include "views/controls/gallery/GalleryWindow.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QTimer>

#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption grabOption(
        QStringLiteral("grab"), QStringLiteral("Render the window to a PNG file."), QStringLiteral("out.png"));
    parser.addOption(grabOption);
    parser.process(app);

    const QString grabPath = parser.value(grabOption);
    // With animations off a ValueTransition jumps to its target, so the picture cannot catch a
    // colour halfway through a change.
    if (!grabPath.isEmpty())
        Theme::setAnimationsEnabled(false);

    GalleryWindow window;
    window.show();
    window.applyStates();
    if (grabPath.isEmpty())
        return app.exec();

    // The work waits for the event loop because quit() and exit() have no effect before exec()
    // runs. Capturing by reference holds, as both locals outlive exec(). The states are applied
    // again just before the grab, and a failed save ends the program with status 1.
    QTimer::singleShot(0, &window, [&window, &grabPath] {
        window.applyStates();
        if (!window.grab().save(grabPath)) {
            std::fprintf(stderr, "mirvale_gallery: cannot write %s\n", qPrintable(grabPath));
            QCoreApplication::exit(1);
            return;
        }
        QCoreApplication::quit();
    });
    return app.exec();
}
