// section: the parametric section designer. Its one argument is the project, as the main
// program names the project of the window that starts it; without one, the project the main
// program registered. The template library is the registered one.
#include <QApplication>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "ado/AdoRecordSet.h"
#include "platform/ui/ChineseUi.h"
#include "platform/ui/MessageBox.h"
#include "section/SectionSession.h"
#include "section/app/SectionViews.h"
#include "templates/TemplateMessages.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("参数法截面设计"));
    // Qt's own boxes and file dialogs in Chinese, buttons drawn as in the main program.
    vantry::ui::SetUpChineseProgram(app);
    templates::SetMessageSink([](std::string_view caption, std::string_view text) {
        vantry::ui::Inform(
            QApplication::activeWindow(),
            QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())),
            QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size())));
    });
    SetAdoMessageHandler([](const CString& text, const CString& caption) {
        vantry::ui::Inform(QApplication::activeWindow(), QString::fromUtf8(text.c_str()),
                           QString::fromUtf8(caption.c_str()));
    });
    // QApplication has taken its own options out of argv.
    const std::string project =
        section::DesignerProjectPath(std::vector<std::string>(argv + 1, argv + argc));
    // One designer a project, holding the project's lock as long as it may write it.
    section::DesignerLocks locks;
    if (!project.empty()) {
        const char* shared = std::getenv(vantry::kSharedLockVariable);
        const std::string refusal = section::LockDesignerProject(project, locks, shared);
        ::unsetenv(vantry::kSharedLockVariable);
        if (!refusal.empty()) {
            templates::ShowMessage("", refusal);
            return 1;
        }
    }
    section::CSectionDoc doc;
    if (!section::OpenSectionDocument(doc, project))
        return 1;
    doc.m_fnUnsavedChanged = [&locks](bool unsaved) { section::MarkUnsaved(locks, unsaved); };
    section::app::CMainFrame frame(doc, project);
    frame.show();
    return QApplication::exec();
}
