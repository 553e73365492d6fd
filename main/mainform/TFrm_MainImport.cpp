// The file menu's import of a cap-beam project: the command and its steps on the main window.
// The copy itself is CapImport.
#include <QTreeWidget>

#include "main/dialogs/CapImport.h"
#include "main/forms/FileDialogs.h"
#include "main/forms/ImageCanvas.h"
#include "main/mainform/TFrm_Main.h"

void TFrm_Main::ImportCapProject() {
    const QString path = vantry::ui::ChooseFile(
        this, {vantry::ui::FileDialogKind::Open, QStringLiteral("打开盖梁计算程序数据库文件"),
               QStringLiteral("盖梁计算程序数据库 (*.cap)"), QStringLiteral("cap"), QString()});
    if (path.isEmpty())
        return;
    // ADOConnection2 stays open on the cap-beam file until the next import or the end of
    // the program.
    vantry::ImportCapTables(ADOConnection1(), vantry::OpenCapDatabase(path));
    BuildInputTree();
    TreeView1->expandAll();
    ClearImage(Image3);
    DrawTransverseLayout(Image3, 50, 2, Image3->height() - 50, 50);
}
