// section: the parametric section designer. It takes no arguments: the project and the
// template library are the ones the main program registered.
#include <QApplication>
#include <memory>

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
    const std::string project = section::RegisteredProjectPath();
    section::CSectionDoc doc;
    if (!section::OpenSectionDocument(doc, project))
        return 1;
    section::app::CMainFrame frame(doc, project);
    frame.show();
    return QApplication::exec();
}
