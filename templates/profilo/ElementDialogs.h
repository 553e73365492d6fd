#pragma once
// The parameter dialog and the arc, line, polygon and point dialogs of the template editor.
// Each shows the elements of one kind in a list box and edits them through a
// CElementEditor; the list follows the library (it is rebuilt after every change).

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <memory>
#include <vector>

#include "templates/ElementEditor.h"

namespace profilo {

// The registry key of the editor's per-user profile.
QString ProfileKey(const QString& section);

// Keeps the designed size of a resizable dialog as its minimum, grows it on opening and
// writes its placement to the per-user profile.
class CDynaSizingComponent {
  public:
    explicit CDynaSizingComponent(QDialog* parent) : m_pParent(parent) {}
    void Init(int growPercent);
    void Grow(int percent);
    // Writes the placement under `section`; false when a write fails.
    bool SavePlacement(const QString& section);
    QSize DesignedSize() const { return m_designed; }

  private:
    QDialog* m_pParent;
    QSize m_designed{-1, -1};
};

class CElementDlg : public QDialog {
    Q_OBJECT
  public:
    CElementDlg(templates::COrnavDoc& doc, templates::ElementKind kind, QWidget* parent);
    CElementDlg(templates::COrnavDoc& doc, templates::PolygonRef polygon, QWidget* parent);
    ~CElementDlg() override;
    const templates::COrnavDoc* Document() const { return &m_doc; }
    // Keeps the library alive while a modeless dialog looks at it.
    std::shared_ptr<templates::COrnavDoc> m_pKeepAlive;

    // Handlers of the buttons and of the list box.
    void OnAdd();
    void OnModify();
    void OnInsertBefore();
    void OnDelete();
    void OnDeleteAll();
    void OnSelchangeList();

    QListWidget* m_list = nullptr;
    std::vector<QLineEdit*> m_fields;
    templates::CElementEditor m_editor;

  protected:
    // Builds the controls: `labels` of the edit fields, `buttons` (caption, handler) in a row.
    void Build(const std::vector<QString>& labels,
               const std::vector<std::pair<QString, void (CElementDlg::*)()>>& buttons,
               QWidget* extra = nullptr);
    // Rebuilds the list from the library.
    virtual void Refresh();
    // The selected entry, or -1 after "未选中".
    int Current();
    templates::ElementFields FieldTexts() const;
    // Runs an edit and shows the message of a refused input.
    bool Guarded(const std::function<bool()>& edit);

    templates::COrnavDoc& m_doc;
    int m_nObserver = 0;
    // The template whose list the entries show: a selection is kept only within it.
    std::weak_ptr<templates::COrnavObj> m_listed;
};

class CArcDlg : public CElementDlg {
    Q_OBJECT
  public:
    CArcDlg(templates::COrnavDoc& doc, QWidget* parent);
};

class CLineDlg : public CElementDlg {
    Q_OBJECT
  public:
    CLineDlg(templates::COrnavDoc& doc, QWidget* parent);
};

class CPointDlg : public CElementDlg {
    Q_OBJECT
  public:
    CPointDlg(templates::COrnavDoc& doc, templates::PolygonRef polygon, QWidget* parent);
};

class CPolygonDlg : public CElementDlg {
    Q_OBJECT
  public:
    CPolygonDlg(templates::COrnavDoc& doc, QWidget* parent);
    void OnEditPoints();
    void OnEditName();
    // Closes the point dialogs too: a modeless polygon dialog is only hidden.
    void done(int result) override;
    // The point dialogs opened from here; they close with this dialog.
    std::vector<QPointer<CPointDlg>> m_pointDlgs;
};

class CParamDlg : public CElementDlg {
    Q_OBJECT
  public:
    CParamDlg(templates::COrnavDoc& doc, QWidget* parent);
    void OnCalculate();
    void done(int result) override;

    QLineEdit* m_editTop = nullptr;     // 上端宽度计算公式
    QLineEdit* m_editBottom = nullptr;  // 下端宽度计算公式
    QLineEdit* m_editHeight = nullptr;  // 整体高度计算公式
    QLineEdit* m_resultTop = nullptr;
    QLineEdit* m_resultBottom = nullptr;
    QLineEdit* m_resultHeight = nullptr;
    CDynaSizingComponent m_sizer;

  protected:
    void showEvent(QShowEvent* event) override;

    void Refresh() override;

  private:
    // The name and default fields as the exchange reads them; shows what is wrong.
    bool CheckFields();
    void ShowOutline();
    bool m_bInitialised = false;
    // The template whose outline the formula fields show.
    std::weak_ptr<templates::COrnavObj> m_shown;
};

// Shows a message with the application title as caption.
void ShowAppMessage(QWidget* parent, const QString& text);

}  // namespace profilo
