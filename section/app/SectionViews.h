#pragma once
// The windows of the section designer: the main frame with its four panes (template picker,
// template picture, parameter grid, section form) and the preview window. They are thin:
// the document, its life cycle, the grid's texts and the drawing-file import live in the
// section core. Each pane's code is in a file of its own (SectionTemplatePanes.cpp,
// SectionGridView.cpp, SectionForm.cpp, SectionPreview.cpp, SectionFrame.cpp).

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QStringList>
#include <QTabBar>
#include <QTableWidget>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "section/SectionDoc.h"
#include "section/SectionGrid.h"

namespace section::app {

class CMainFrame;

// The picture of the current template (bottom left).
class CBitmapview : public QScrollArea {
  public:
    CBitmapview(CSectionDoc& doc, QWidget* parent = nullptr);
    // Shows the current template's picture (of the size given): whole, made smaller when the
    // pane is smaller than the picture, so the pane never scrolls.
    void SetScrollSizes(int width, int height);

  private:
    class Canvas;
    Canvas* m_canvas;
};

// The parameter and node-line grid (top right).
class CCrossValueView2 : public QWidget {
  public:
    CCrossValueView2(CSectionDoc& doc, QWidget* parent = nullptr);
    CSectionGrid& Grid() { return m_grid; }

    void ShowCurrentSection();
    void BeginNewSection(bool copy);
    void BeginModifySection();
    void DeleteSection(int sectionNo);
    // The grid's commit: the refusal message, "" when the section was taken or nothing was
    // to be committed.
    std::string CommitSection(int sectionNo);
    void ShowTemplateParams();
    // Ends a cell edit in progress, keeping its value (as leaving the cell does). False while
    // a cell holds a text that is no number: its editor is open again with the text, after
    // the message, and what needs the grid's values (保存, 预览, leaving) waits.
    bool CommitOpenEdit();
    // Shows the grid's texts.
    void Refresh();
    // A value typed into a cell (rows and columns from 1, as the table shows them): false
    // after the message when it is no number.
    bool CommitCellEdit(int row, int col, const QString& text);
    // The focus on the first value cell; false when the grid shows none.
    bool FocusFirstValue();

    QTabBar* m_tabPage;     // the grid's pages "截面参数" and "截面节线"
    QTableWidget* m_grid_;  // shows m_grid, the page chosen on m_tabPage

  private:
    void OnPageChange(int page);
    void OnCellChanged(int row, int col);

    // Opens the editor of a cell again with the text it was left with.
    void ReopenEditor(int row, int col, const QString& text);

    CSectionGrid m_grid;
    bool m_bFilling = false;
    // A cell left with a text that is no number, its editor open again with it; none once the
    // edit is given up (Escape) or the grid shows other values.
    bool m_bUntaken = false;
};

// The template picker (top left).
class COrnavTabView : public QWidget {
  public:
    COrnavTabView(CSectionDoc& doc, CCrossValueView2& gridView, CBitmapview& bitmapView,
                  QWidget* parent = nullptr);
    void OnInitialUpdate();
    void OnSelchangeCategory(int tab);
    void OnItemchangedTemplateList();
    void FillTemplateList(int category);
    // Moves to a template as the grid shows a template section.
    void ShowTemplate(int type1, int type2);

    std::function<void(bool)> m_showBitmapPane;
    QTabBar* m_tabCategory;
    QListWidget* m_ctlTemplateList;

  private:
    CSectionDoc& m_doc;
    CCrossValueView2& m_gridView;
    CBitmapview& m_bitmapView;
    std::array<std::vector<QIcon>, 4> m_images;
    std::array<bool, 4> m_bImagesToBuild{true, true, true, true};
    int m_nLastItem = -1;
};

// The section form (bottom right).
class CCrossCon : public QWidget {
  public:
    CCrossCon(CSectionDoc& doc, CCrossValueView2& gridView, CMainFrame& frame,
              QWidget* parent = nullptr);
    void OnInitialUpdate();
    void OnAdd();
    void OnDelete();
    void OnModify();
    void OnPrevious();
    void OnNext();
    void OnSave();
    void OnPreview();
    void OnExit();
    void OnImport();
    // Before an edit is left (<<, >>, 导入, leaving the program): when a section is being
    // made or changed, asks whether to save it; Yes saves it, No gives it up. False when the
    // user stays (Cancel, or a save that was refused). A 修改 that would change nothing is
    // left without a question.
    bool ConfirmLeave();
    bool IsEditing() const { return m_bEditing; }

    // Chooses the drawing file to import; "" when cancelled. Tests replace it.
    std::function<QString()> m_chooseDxfFile;

    QLineEdit* m_editNumber;
    QLineEdit* m_editTopWidth;
    QLineEdit* m_editBottomWidth;
    QCheckBox* m_checkCopy;
    QPushButton *m_btnAdd, *m_btnDelete, *m_btnModify, *m_btnPrevious, *m_btnNext, *m_btnSave,
        *m_btnPreview, *m_btnExit, *m_btnImport, *m_btnPerimeter;

    int m_nSectionNumber = 0;
    double m_dEditTopWidth = 0.0;
    double m_dEditBottomWidth = 0.0;
    int m_nOldNumber = 0;

  private:
    // Reads the three fields; false after the message when one does not read.
    bool UpdateData();
    void ShowValues();
    void SetEditing(bool editing);
    void Step(bool next);
    // The calculation widths of the current section into the fields (0 without one).
    void ShowSectionWidths();
    // Whether 保存 of the modification of `s` would change nothing: nothing typed in the
    // grid, the same number, template and widths.
    bool UnchangedBySave(const COrnavObj& s) const;
    // The same while the fields are still being typed into: nothing typed in the grid or the
    // fields since 修改, no other template chosen.
    bool EditChangesNothing() const;
    QStringList FieldTexts() const;
    // After 新增 and 修改: the focus on the first value of the grid, else on the number.
    void FocusWhereToType();

    CSectionDoc& m_doc;
    CCrossValueView2& m_gridView;
    CMainFrame& m_frame;
    bool m_bEditing = false;
    QStringList m_editStartTexts;  // the fields as 修改 found them
};

// One preview window on a section; it looks the section up by its number at every paint, so
// a section deleted or replaced meanwhile shows as the one now under that number, or not at
// all.
class CFormCrossPre1 : public QWidget {
  public:
    CFormCrossPre1(CSectionDoc& doc, int sectionNo, QWidget* parent);

    // Where the preview puts things at its present size, in the widget's pixels: the box of
    // the outline and, by text, the boxes of the title and the three figures. With m the
    // smaller side and u = 0.08·m, the largest of the three dimensions spans 10·u pixels;
    // the title's box is centred 100 pixels left of and 140 above the centre.
    struct Layout {
        double ratio = 1.0;  // the outline's scale: largest dimension (m) / u
        int halfTop = 0, halfBottom = 0, halfHeight = 0, halfWidest = 0;  // pixels
        QPoint centre;
        QRect outline;
        std::vector<std::pair<QString, QRect>> texts;
    };
    Layout LayOut() const;

  protected:
    void paintEvent(QPaintEvent*) override;

  private:
    const COrnavObj* Shown() const;
    static QFont FigureFont();

    CSectionDoc& m_doc;
    int m_nSectionNo;
};

class CCrossPreview1 : public QWidget {
  public:
    CCrossPreview1(CSectionDoc& doc, int sectionNo, QWidget* owner);
    CFormCrossPre1* m_view;

  private:
    void Place(QWidget* owner);
};

class CMainFrame : public QWidget {
  public:
    CMainFrame(CSectionDoc& doc, std::string databasePath);
    void ShowBitmapPane(bool show);
    // F6 and Shift+F6: the focus to the next or previous of the four panes (picker, picture,
    // grid, form, round).
    void NextPane(bool forward);
    // The pane holding the focus (0 to 3 in the order above); −1 when none does.
    int FocusPane() const;
    // Writes the project once; later calls do nothing. A write refused by the project's lock
    // (the main program's data dialog) leaves the designer with its sections, to be written
    // by the next call: false then.
    bool SaveOnce();

    COrnavTabView* m_picker;
    CBitmapview* m_bitmapView;
    CCrossValueView2* m_gridView;
    CCrossCon* m_form;
    QSplitter* m_wndSplitter;
    QSplitter* m_wndLeftSplitter;
    QSplitter* m_wndRightSplitter;
    int m_nBitmapPaneHeight = 250;  // a template picture (240 pixels at most) whole
    std::vector<QWidget*> m_previews;

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    // The four panes shown afresh from the document.
    void InitialUpdate();
    void SetCaption(const QString& file);

    CSectionDoc& m_doc;
    std::string m_strDatabasePath;
    bool m_bSaved = false;
};

}  // namespace section::app
