// The main window's calls into the input-deck writer and the engines' settings file, and
// the two toolbar aids on the deck.
#include <QFile>
#include <QTabWidget>
#include <QTextEdit>
#include <stdexcept>

#include "TFrm_Main.h"
#include "main/engineio/DeckRecords.h"
#include "main/engineio/EngineSettings.h"
#include "main/engineio/InputDeckWriter.h"
#include "main/mainform/ResultPane.h"
#include "main/project/Commands.h"
#include "main/project/ProjectFiles.h"
#include "platform/Gbk.h"
#include "platform/ui/MessageBox.h"

void TFrm_Main::WriteEngineSettings() {
    FProjectName = vantry::ProjectBaseName(FDatabaseFile);
    try {
        vantry::engineio::WriteEngineSettings(FWorkDir, FDatabaseFile);
    } catch (const vantry::engineio::DeckError&) {
        // Opening needs no engine: the compute command writes the file again, and stops
        // there with the message when it still cannot.
    }
}

bool TFrm_Main::ExportInputData() {
    // A read-only project (an installed example) exports its deck all the same; only the
    // date is not stored.
    vantry::engineio::DeckContext context;
    context.dateUnstoredWhenReadOnly = true;
    FComputeBeamCount = vantry::engineio::InputDeckWriter(ADOConnection1(), FWorkDir, context)
                            .write()
                            .computeBeamCount;
    return true;
}

bool TFrm_Main::AskForProjectFirst() {
    if (FProjectOpen)
        return false;
    vantry::ui::Inform(this, vantry::kOpenProjectFirst);
    return true;
}

// The deck buttons of the toolbar work on the open project: without one they ask for it, as
// the menu's commands do.
void TFrm_Main::ToolButton_CutClick() {
    if (!AskForProjectFirst())
        ShowInputDeck();
}

void TFrm_Main::ShowInputDeck() {
    PageControl2->setCurrentIndex(3);
    const auto path = FWorkDir / "input.dat";
    QFile file(QString::fromStdString(path.string()));
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(
            QStringLiteral("无法打开文件 %1").arg(file.fileName()).toStdString());
    const QByteArray bytes = file.readAll();
    QString text = QString::fromStdString(
        vantry::GbkToUtf8Lossy(std::string_view(bytes.constData(), bytes.size())));
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    FResultPane->showText(text);
}

void TFrm_Main::ToolButton_CopyClick() {
    if (!AskForProjectFirst())
        AppendSectionProfiles();
}

void TFrm_Main::AppendSectionProfiles() {
    vantry::engineio::AppendSectionProfiles(ADOConnection1(), FWorkDir);
}
