#include "templates/profilo/ProfiloApp.h"

#include <QApplication>

#include "platform/ui/MessageBox.h"
#include "templates/TemplateMessages.h"

namespace profilo {

void InstallMessageSink() {
    templates::SetMessageSink([](std::string_view caption, std::string_view text) {
        vantry::ui::ShowMessage(
            QApplication::activeWindow(), vantry::ui::MessageKind::Warning,
            QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())),
            QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size())));
    });
}

bool CTemplateLibraryApp::InitInstance(const QStringList& arguments) {
    InstallMessageSink();
    m_pMainFrame = std::make_unique<CMainFrame>();
    if (!arguments.isEmpty()) {
        QString path = arguments.front();
        if (path.size() >= 2 && path.startsWith(QLatin1Char('"')) &&
            path.endsWith(QLatin1Char('"')))
            path = path.mid(1, path.size() - 2);
        if (!m_pMainFrame->OpenDocumentFile(path))
            return false;
    }
    m_pMainFrame->show();
    return true;
}

void CTemplateLibraryApp::ExitInstance() {
    if (m_pMainFrame)
        m_pMainFrame->SaveRecentFileList();
    m_pMainFrame.reset();
    templates::SetMessageSink({});
}

}  // namespace profilo
