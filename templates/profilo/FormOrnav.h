#pragma once
// The upper pane of a library window: the four category tabs over the list of the
// category's templates, each a thumbnail of its outline with its name; the picture pane
// below shows the current template's picture.

#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollArea>
#include <QTabBar>
#include <functional>
#include <memory>

#include "templates/OrnavDoc.h"

namespace profilo {

// Every file dialog of the editor: the chosen path, or an empty text on Cancel. Tests
// install an answer function in place of the dialog.
struct FileRequest {
    bool save = false;
    QString title;
    QString filter;
    QString defaultSuffix;
    QString initialFile;
};
QString ChooseFile(QWidget* parent, const FileRequest& request);
using FileAnswer = std::function<QString(const FileRequest&)>;
FileAnswer SetFileAnswer(FileAnswer answer);

// The template list; shows its selection always. A typed key selects no template by its
// name.
class CTypeListCtrl : public QListWidget {
    Q_OBJECT
  public:
    explicit CTypeListCtrl(QWidget* parent);
    void keyboardSearch(const QString&) override {}
};

class CRenameDlg : public QDialog {
    Q_OBJECT
  public:
    CRenameDlg(const QString& name, QWidget* parent);
    QString m_strName;
    QLineEdit* m_edit;
    void accept() override;
};

class CBitmapview : public QScrollArea {
    Q_OBJECT
  public:
    CBitmapview(std::shared_ptr<templates::COrnavDoc> doc, QWidget* parent);
    void OnInitialUpdate();
    void SetPictureSize(int cx, int cy);
    // The picture as the pane shows it.
    QImage Picture() const;

  private:
    class Canvas;
    std::shared_ptr<templates::COrnavDoc> m_pDoc;
    Canvas* m_canvas;
};

class CFormOrnav : public QWidget {
    Q_OBJECT
  public:
    CFormOrnav(std::shared_ptr<templates::COrnavDoc> doc, QWidget* parent);

    void OnInitialUpdate();
    void FillTypeList(std::uint32_t category);

    // Handlers.
    void OnSelchangeTab();
    void OnItemchangedList();
    void OnRclickList(const QPoint& pos);
    void OnAddType();
    void OnDeleteType();
    void OnLoadBitmap();
    void OnRenameType();
    void OnCopyType();
    void OnPasteType();
    void OnParamDefine();
    void OnPolygonDefine();
    void OnArcDefine();
    void OnLineDefine();

    // The thumbnail of one template (100 × 66 pixels).
    static QImage Thumbnail(const templates::COrnavObj& type);

    QTabBar* m_tabType;         // the four category tabs
    CTypeListCtrl* m_listType;  // the templates of the category, as thumbnails
    std::shared_ptr<templates::COrnavObj> m_pCopySource;

  private:
    std::shared_ptr<templates::COrnavDoc> m_pDoc;
};

}  // namespace profilo
