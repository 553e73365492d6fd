#pragma once
// The template editor's main window: one child window per open library (several for one
// library after 新建窗口), each split into the template form above and the picture pane
// below; the menu, toolbar and status bar; the file commands, the recent libraries and the
// online help.

#include <QAction>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QSplitter>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "templates/OrnavDoc.h"
#include "templates/profilo/ElementDialogs.h"
#include "templates/profilo/FormOrnav.h"
#include "templates/profilo/LockKeys.h"

namespace profilo {

class CMainFrame;

class CChildFrame : public QWidget {
    Q_OBJECT
  public:
    CChildFrame(std::shared_ptr<templates::COrnavDoc> doc, CMainFrame* main);
    ~CChildFrame() override;

    const std::shared_ptr<templates::COrnavDoc>& Document() const { return m_pDoc; }
    // Whether the template form (not the picture pane) is the active view.
    bool FormActive() const { return m_bFormActive; }
    void SetFormActive(bool active);
    // F6 and Shift+F6: the focus and the active view to the other pane.
    void NextPane();
    void UpdateTitle();

    QSplitter* m_wndSplitter;
    CFormOrnav* m_pForm;
    CBitmapview* m_pPicture;
    bool m_bSplitterCreated = false;

  protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    std::shared_ptr<templates::COrnavDoc> m_pDoc;
    CMainFrame* m_pMain;
    bool m_bFormActive = true;
    int m_nObserver = 0;
};

class CMainFrame : public QMainWindow {
    Q_OBJECT
  public:
    CMainFrame();
    ~CMainFrame() override;

    // File commands.
    void OnFileNew();
    void OnFileOpen();
    // Opens a library (or brings its window to the front when it is open); false, after a
    // message, when it cannot be read.
    bool OpenDocumentFile(const QString& path);
    // Saves the active library; false when it was not saved.
    bool OnFileSave();
    bool OnFileSaveAs();
    void OnFileClose();
    void OnWindowNew();
    // Saves `doc` under `path`, or asks for a path when it is empty; false when not saved.
    bool DoSave(const std::shared_ptr<templates::COrnavDoc>& doc, QString path);
    // Asks whether to save a modified library; false when the user cancels or saving fails.
    bool SaveModified(const std::shared_ptr<templates::COrnavDoc>& doc);

    // Element dialogs when the picture pane is the active view (modeless).
    void OnParamDefine();
    void OnPolygonDefine();
    void OnArcDefine();
    void OnLineDefine();
    void OnUpdateTemplateCommand();
    // Closes the modeless dialogs of a library whose last window closes.
    void CloseDialogsOf(const templates::COrnavDoc* doc);
    // Opens the guide Profilo.html with the desktop's browser; a guide that is missing or
    // that nothing opens is reported.
    void ShowOnlineHelp();
    // How the guide is opened: the desktop's opener, which calls failed() when nothing
    // opens the file. Tests put their own in its place.
    std::function<void(const QString& path, std::function<void()> failed)> m_fnOpenHelp;
    void OnAppAbout();

    CChildFrame* ActiveChild() const;
    std::vector<CChildFrame*> Children() const;
    std::shared_ptr<templates::COrnavDoc> ActiveDocument() const;
    // A library's name in titles and questions.
    QString DocumentTitle(const templates::COrnavDoc& doc) const;
    // The program's title and the active library's name.
    void UpdateFrameTitle();

    QMdiArea* m_mdi;
    std::unique_ptr<CParamDlg> m_pParamDlg;
    std::unique_ptr<CPolygonDlg> m_pPolygonDlg;
    std::unique_ptr<CArcDlg> m_pArcDlg;
    std::unique_ptr<CLineDlg> m_pLineDlg;
    // The commands 32771 to 32778 and the file commands that need a library.
    QAction* m_actAdd;
    QAction* m_actDelete;
    QAction* m_actBitmap;
    QAction* m_actParam;
    QAction* m_actPolygon;
    QAction* m_actArc;
    QAction* m_actLine;
    QAction* m_actRename;
    QAction* m_actCut;
    QAction* m_actCopy;
    QAction* m_actPaste;
    QAction* m_actClose;
    QAction* m_actSave;
    QAction* m_actSaveAs;
    QMenu* m_menuRecent;
    // The status bar's lock-key indicators: caps, num, scroll.
    QLabel* m_indicators[3];
    // Shows each indicator's text while its lock is on and greys it while it is off.
    void UpdateIndicators();
    LockKeys m_lockKeys;

    // The recent libraries, newest first (at most four).
    std::vector<QString> m_recent;
    void AddToRecentFileList(const QString& path);
    // Opens a library of the list; one that cannot be opened is taken off it.
    void OpenRecentFile(const QString& path);
    void LoadRecentFileList();
    void SaveRecentFileList() const;

  protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    CChildFrame* AddChild(const std::shared_ptr<templates::COrnavDoc>& doc);
    void FillRecentMenu();
    void FormCommand(void (CFormOrnav::*handler)());
    template <class Dlg>
    void ModelessDialog(std::unique_ptr<Dlg>& slot);
    int m_nUntitled = 0;
    std::map<const templates::COrnavDoc*, QString> m_untitled;
};

}  // namespace profilo
