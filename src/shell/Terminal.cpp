#include "shell/Terminal.h"

#include "platform/HeapPolicy.h"
#include "quote/messages/QuoteMessagePrototypes.h"
#include "quote/session/NetClient.h"
#include "quote/session/SessionPrototypes.h"
#include "shell/CatalogueArchiveWriter.h"
#include "shell/LoginWindowController.h"
#include "shell/kit/APWindow.h"
#include "shell/kit/GuiThreadPoster.h"
#include "trade/TradeClientRouter.h"

#include <QApplication>
#include <QTimer>

namespace nuvela {

int runTerminal(int argc, char** argv, const std::function<void(QWidget& loginWindow)>& loginShown) {
    keepLargeBlocksApart();  // before the first day's answer is freed
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("nuvela"));
    GuiThreadPoster::install();
    registerQuoteMessagePrototypes();
    registerSessionPrototypes();
    TradeClientRouter::install();

    int result = 0;
    {
        LoginWindowController login;
        login.showWindow();
        login.window()->activateWindow();
        if (loginShown) loginShown(*login.window());
        // Once the event loop runs (the login window has been painted), the catalogue
        // loaded at start is archived in the background.
        QTimer::singleShot(0, qApp, [] { CatalogueArchiveWriter::getInstance().saveIfPending(); });
        result = QApplication::exec();
        NetClient::getInstance().reset();
        TradeClientRouter::shutdown();
        CatalogueArchiveWriter::getInstance().finish();
    }
    GuiThreadPoster::uninstall();
    return result;
}

}  // namespace nuvela
