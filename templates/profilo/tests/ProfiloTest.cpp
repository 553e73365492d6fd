// The template editor's windows, driven through their handlers with an offscreen display.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>

#include <QApplication>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "main/testsupport/TextFit.h"
#include "platform/Gbk.h"
#include "platform/IniFile.h"
#include "platform/ProgramDir.h"
#include "platform/ui/MessageBox.h"
#include "templates/profilo/ProfiloApp.h"

namespace profilo {
namespace {

namespace fs = std::filesystem;
using vantry::ui::MessageRecorder;

std::string ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A w × h bitmap file of 24 bits, every pixel (r, g, b).
void WriteBmp(const fs::path& p, int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    const int row = (w * 3 + 3) / 4 * 4;
    std::string bytes(static_cast<std::size_t>(54 + row * h), '\0');
    auto dword = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bytes[at + static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    bytes[0] = 'B';
    bytes[1] = 'M';
    dword(2, static_cast<std::uint32_t>(bytes.size()));
    dword(10, 54);
    dword(14, 40);
    dword(18, static_cast<std::uint32_t>(w));
    dword(22, static_cast<std::uint32_t>(h));
    bytes[26] = 1;
    bytes[28] = 24;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::size_t at = static_cast<std::size_t>(54 + y * row + 3 * x);
            bytes[at] = static_cast<char>(b);
            bytes[at + 1] = static_cast<char>(g);
            bytes[at + 2] = static_cast<char>(r);
        }
    std::ofstream(p, std::ios::binary) << bytes;
}

class ProfiloTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("profilo_test_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
        setenv("VANTRY_CONFIG_DIR", (dir_ / "config").c_str(), 1);
        previousAnswer_ = SetFileAnswer([this](const FileRequest& r) {
            requests_.push_back(r);
            if (answers_.empty())
                return QString();
            QString a = answers_.front();
            answers_.erase(answers_.begin());
            return a;
        });
        InstallMessageSink();
    }
    void TearDown() override {
        frame_.reset();
        SetFileAnswer(previousAnswer_);
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(dir_);
    }
    CMainFrame& Frame() {
        if (!frame_) {
            frame_ = std::make_unique<CMainFrame>();
            frame_->show();
        }
        return *frame_;
    }
    QString Path(const char* name) const { return QString::fromStdString((dir_ / name).string()); }
    CFormOrnav* Form() { return Frame().ActiveChild()->m_pForm; }
    templates::COrnavDoc& Doc() { return *Frame().ActiveDocument(); }
    // Closes the active library window as its close box does.
    void CloseActive() {
        QMdiSubWindow* w = Frame().m_mdi->activeSubWindow();
        ASSERT_NE(w, nullptr);
        w->close();
        QApplication::processEvents();
    }

    fs::path dir_;
    std::unique_ptr<CMainFrame> frame_;
    FileAnswer previousAnswer_;
    std::vector<QString> answers_;
    std::vector<FileRequest> requests_;
};

// With PROFILO_SCREENSHOTS set, a picture of `w` is saved there as name.png.
void Screenshot(QWidget& w, const char* name) {
    const char* dir = std::getenv("PROFILO_SCREENSHOTS");
    if (!dir)
        return;
    w.show();
    QApplication::processEvents();
    w.grab().save(QString::fromUtf8(dir) + QLatin1Char('/') + QString::fromUtf8(name) +
                  QStringLiteral(".png"));
}

// Fills the fields of a dialog and presses one of its handlers.
void Enter(CElementDlg& dlg, const std::vector<QString>& texts) {
    for (std::size_t i = 0; i < texts.size(); ++i)
        dlg.m_fields[i]->setText(texts[i]);
}

// Builds one template in the current category: parameters, outline, an arc, a line, a
// polygon with three points and a picture.
void BuildTemplate(templates::COrnavDoc& doc, CFormOrnav* form, const QString& bmp,
                   std::vector<QString>& answers, const QString& name, double width) {
    form->OnAddType();
    CParamDlg params(doc, form);
    Enter(params, {QStringLiteral("B"), QString::number(width)});
    params.OnAdd();
    Enter(params, {QStringLiteral("H"), QStringLiteral("1.4")});
    params.OnAdd();
    params.m_editTop->setText(QStringLiteral("#B#"));
    params.m_editBottom->setText(QStringLiteral("#B#/2"));
    params.m_editHeight->setText(QStringLiteral("#H#"));
    params.OnCalculate();
    Screenshot(params, "param");
    CArcDlg arcs(doc, form);
    Enter(arcs, {QStringLiteral("0"), QStringLiteral("#H#/2"), QStringLiteral("0"),
                 QStringLiteral("360"), QStringLiteral("0.3")});
    arcs.OnAdd();
    Screenshot(arcs, "arc");
    CLineDlg lines(doc, form);
    Enter(lines, {QStringLiteral("-#B#/2"), QStringLiteral("#H#/2"), QStringLiteral("#B#/2"),
                  QStringLiteral("#H#/2")});
    lines.OnAdd();
    Screenshot(lines, "line");
    CPolygonDlg polygons(doc, form);
    polygons.OnAdd();
    polygons.m_list->setCurrentRow(0);
    polygons.OnEditPoints();
    ASSERT_EQ(polygons.m_pointDlgs.size(), 1u);
    CPointDlg* points = polygons.m_pointDlgs.front();
    for (auto xy : {std::pair{"-#B#/4", "-#H#/2"}, std::pair{"#B#/4", "-#H#/2"},
                    std::pair{"#B#/2", "#H#/2"}}) {
        Enter(*points, {QString::fromUtf8(xy.first), QString::fromUtf8(xy.second)});
        points->OnAdd();
    }
    Screenshot(*points, "points");
    Screenshot(polygons, "polygon");
    answers.push_back(bmp);
    form->OnLoadBitmap();
    CRenameDlg* rename = nullptr;
    (void)rename;
    doc.RenameType(name.toStdString());
}

TEST_F(ProfiloTest, TemplateCommandsWaitForALibrary) {
    MessageRecorder rec;
    CMainFrame& f = Frame();
    for (QAction* a : {f.m_actAdd, f.m_actDelete, f.m_actBitmap, f.m_actParam, f.m_actPolygon,
                       f.m_actArc, f.m_actLine, f.m_actSave})
        EXPECT_FALSE(a->isEnabled()) << a->text().toStdString();
    f.OnFileNew();
    for (QAction* a : {f.m_actAdd, f.m_actDelete, f.m_actBitmap, f.m_actParam, f.m_actPolygon,
                       f.m_actArc, f.m_actLine, f.m_actSave})
        EXPECT_TRUE(a->isEnabled()) << a->text().toStdString();
    // The menu items and their keys reach the template form.
    f.m_actAdd->trigger();
    f.m_actAdd->trigger();
    EXPECT_EQ(f.ActiveDocument()->CountTypes(templates::kBoxGirder), 2);
    rec.queueAnswer(QMessageBox::Yes);  // to the deletion
    f.m_actDelete->trigger();
    EXPECT_EQ(f.ActiveDocument()->CountTypes(templates::kBoxGirder), 1);
    // With the picture pane active the form's own commands have no handler.
    f.ActiveChild()->SetFormActive(false);
    EXPECT_FALSE(f.m_actAdd->isEnabled());
    EXPECT_TRUE(f.m_actParam->isEnabled());
}

TEST_F(ProfiloTest, ClosingAsksToSaveANewLibraryAndAfterEveryEdit) {
    MessageRecorder rec;
    CMainFrame& f = Frame();
    f.OnFileNew();
    rec.queueAnswer(QMessageBox::Cancel);
    CloseActive();
    ASSERT_EQ(rec.messages().size(), 1u);
    EXPECT_EQ(rec.messages()[0].kind, vantry::ui::MessageKind::Question);
    EXPECT_EQ(rec.messages()[0].caption, QStringLiteral("Ornav"));
    EXPECT_EQ(f.Children().size(), 1u);  // cancelled: still open

    // Saved, then a template deleted: closing asks again, the edit is not lost silently.
    answers_.push_back(Path("one.cst"));
    ASSERT_TRUE(f.OnFileSave());
    EXPECT_TRUE(fs::exists(dir_ / "one.cst"));
    EXPECT_EQ(requests_.back().filter, QStringLiteral("桥梁横断面模板库(*.cst)"));
    rec.clear();
    CloseActive();  // unmodified: no question
    EXPECT_TRUE(rec.messages().empty());
    EXPECT_TRUE(f.Children().empty());

    ASSERT_TRUE(f.OpenDocumentFile(Path("one.cst")));
    answers_.push_back(Path("one.cst"));
    rec.queueAnswer(QMessageBox::Yes);  // to the deletion
    rec.queueAnswer(QMessageBox::No);   // to saving
    f.ActiveChild()->m_pForm->OnAddType();
    f.ActiveDocument()->SetModifiedFlag(false);  // as after a save
    f.ActiveDocument()->SelectType(1);
    f.ActiveChild()->m_pForm->OnDeleteType();
    CloseActive();
    ASSERT_EQ(rec.messages().size(), 2u);
    EXPECT_EQ(rec.messages()[1].text, QStringLiteral("是否保存对 one.cst 的修改？"));
    EXPECT_TRUE(f.Children().empty());
}

// A library only opened is not marked: its title has no "*" and closing it asks nothing,
// also after choosing a category or a template. An edit marks it and closing then asks.
TEST_F(ProfiloTest, OnlyAnEditMarksAnOpenedLibrary) {
    MessageRecorder rec;
    CMainFrame& f = Frame();
    f.OnFileNew();
    answers_.push_back(Path("kept.cst"));
    ASSERT_TRUE(f.OnFileSave());
    f.OnFileClose();
    ASSERT_TRUE(f.Children().empty());
    ASSERT_TRUE(rec.messages().empty());

    const std::string before = ReadBytes(dir_ / "kept.cst");
    ASSERT_TRUE(f.OpenDocumentFile(Path("kept.cst")));
    QApplication::processEvents();
    EXPECT_FALSE(Doc().IsModified());
    EXPECT_EQ(f.ActiveChild()->windowTitle(), QStringLiteral("kept.cst"));
    Doc().SelectCategory(templates::kTGirder);
    QApplication::processEvents();
    EXPECT_EQ(f.ActiveChild()->windowTitle(), QStringLiteral("kept.cst"));
    CloseActive();
    EXPECT_TRUE(rec.messages().empty()) << rec.texts().join('\n').toStdString();
    EXPECT_TRUE(f.Children().empty());
    EXPECT_EQ(ReadBytes(dir_ / "kept.cst"), before);

    ASSERT_TRUE(f.OpenDocumentFile(Path("kept.cst")));
    Form()->OnAddType();
    EXPECT_EQ(f.ActiveChild()->windowTitle(), QStringLiteral("kept.cst *"));
    rec.queueAnswer(QMessageBox::Cancel);
    CloseActive();
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("是否保存对 kept.cst 的修改？")});
    ASSERT_EQ(f.Children().size(), 1u);  // cancelled: still open
    rec.clear();
    rec.queueAnswer(QMessageBox::No);
    EXPECT_TRUE(f.close());
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("是否保存对 kept.cst 的修改？")});
}

// The main window names the library being edited: the name it was saved under, and the
// same after opening that file again.
TEST_F(ProfiloTest, TheTitleNamesTheFileSavedUnder) {
    CMainFrame& f = Frame();
    auto shown = [&f] { return f.windowTitle().toStdString(); };
    auto naming = [](const char* library) {
        const std::string frame = "桥梁横断面参数化设计程序Profilo";
        return *library ? frame + " - [" + library + "]" : frame;
    };
    EXPECT_EQ(shown(), naming(""));
    f.OnFileNew();
    EXPECT_EQ(shown(), naming("Profilo1"));
    answers_.push_back(Path("Ornav.cst"));
    ASSERT_TRUE(f.OnFileSave());
    EXPECT_EQ(shown(), naming("Ornav.cst"));

    answers_.push_back(Path("my.cst"));
    ASSERT_TRUE(f.OnFileSaveAs());
    EXPECT_EQ(shown(), naming("my.cst"));
    EXPECT_EQ(f.ActiveChild()->windowTitle(), QStringLiteral("my.cst"));
    // Opening the file it now is brings its window forward, named as before.
    ASSERT_TRUE(f.OpenDocumentFile(Path("my.cst")));
    EXPECT_EQ(f.Children().size(), 1u);
    EXPECT_EQ(shown(), naming("my.cst"));
    // Closed and opened again.
    f.OnFileClose();
    QApplication::processEvents();
    ASSERT_TRUE(f.Children().empty());
    EXPECT_EQ(shown(), naming(""));
    ASSERT_TRUE(f.OpenDocumentFile(Path("my.cst")));
    EXPECT_EQ(shown(), naming("my.cst"));
    // Opening the former name gives a window of its own, named by it.
    ASSERT_TRUE(f.OpenDocumentFile(Path("Ornav.cst")));
    EXPECT_EQ(shown(), naming("Ornav.cst"));
    f.m_mdi->setActiveSubWindow(f.m_mdi->subWindowList().front());
    EXPECT_EQ(shown(), naming("my.cst"));
    for (CChildFrame* c : f.Children())
        c->Document()->SetModifiedFlag(false);
}

// F6 and Shift+F6 move between the template form and the picture pane; the status bar shows
// the lock-key indicators, lit while their lock is on.
TEST_F(ProfiloTest, F6MovesBetweenThePanesAndTheIndicatorsFollowTheLocks) {
    CMainFrame& f = Frame();
    f.OnFileNew();
    f.activateWindow();
    QApplication::setActiveWindow(&f);
    ASSERT_EQ(QApplication::activeWindow(), &f);
    CChildFrame* child = f.ActiveChild();
    child->m_pForm->m_listType->setFocus();
    ASSERT_TRUE(child->FormActive());
    ASSERT_EQ(QApplication::focusWidget(), child->m_pForm->m_listType)
        << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className()
                                        : "none");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6);
    EXPECT_FALSE(child->FormActive());
    EXPECT_TRUE(child->m_pPicture->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6, Qt::ShiftModifier);
    EXPECT_TRUE(child->FormActive());
    EXPECT_TRUE(child->m_pForm->m_listType->hasFocus());

    EXPECT_EQ(f.m_indicators[0]->text(), QStringLiteral("大写"));
    EXPECT_EQ(f.m_indicators[1]->text(), QStringLiteral("数字"));
    EXPECT_EQ(f.m_indicators[2]->text(), QStringLiteral("滚动"));
    // Lights listed: the caps light is lit, the num light is not; scroll has no light, and
    // a press of its key turns it on.
    const fs::path leds = dir_ / "leds";
    fs::create_directories(leds / "input3::capslock");
    fs::create_directories(leds / "input3::numlock");
    std::ofstream(leds / "input3::capslock" / "brightness") << "1\n";
    std::ofstream(leds / "input3::numlock" / "brightness") << "0\n";
    f.m_lockKeys = LockKeys(leds);
    f.UpdateIndicators();
    EXPECT_TRUE(f.m_indicators[0]->isEnabled());
    EXPECT_FALSE(f.m_indicators[1]->isEnabled());
    EXPECT_FALSE(f.m_indicators[2]->isEnabled());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_ScrollLock);
    EXPECT_TRUE(f.m_indicators[2]->isEnabled());
    Screenshot(f, "indicators");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_ScrollLock);
    EXPECT_FALSE(f.m_indicators[2]->isEnabled());
}

TEST_F(ProfiloTest, LeavingAsksForEveryModifiedLibraryAndCancelKeepsThemAll) {
    MessageRecorder rec;
    CMainFrame& f = Frame();
    f.OnFileNew();
    f.OnFileNew();
    f.OnWindowNew();  // a second window of the second library: asked once
    rec.queueAnswer(QMessageBox::No);
    rec.queueAnswer(QMessageBox::Cancel);
    EXPECT_FALSE(f.close());
    EXPECT_EQ(rec.messages().size(), 2u);
    for (CChildFrame* c : f.Children())
        EXPECT_TRUE(c->Document()->IsModified());  // the one answered No too
    rec.clear();
    rec.queueAnswer(QMessageBox::No);
    rec.queueAnswer(QMessageBox::No);
    EXPECT_TRUE(f.close());
    EXPECT_EQ(rec.messages().size(), 2u);
}

TEST_F(ProfiloTest, TwoTemplatesRoundTripThroughTheFile) {
    MessageRecorder rec;
    CMainFrame& f = Frame();
    f.OnFileNew();
    WriteBmp(dir_ / "box.bmp", 63, 36, 255, 200, 0);
    WriteBmp(dir_ / "t.bmp", 40, 30, 0, 0, 255);
    BuildTemplate(Doc(), Form(), Path("box.bmp"), answers_, QStringLiteral("单箱单室"), 2.5);
    Form()->m_tabType->setCurrentIndex(1);  // T形梁
    BuildTemplate(Doc(), Form(), Path("t.bmp"), answers_, QStringLiteral("T梁"), 1.6);
    EXPECT_TRUE(rec.messages().empty()) << rec.texts().join(QStringLiteral("|")).toStdString();

    Form()->m_tabType->setCurrentIndex(0);
    Form()->m_listType->item(0)->setSelected(true);
    Screenshot(f, "created");
    Form()->m_tabType->setCurrentIndex(1);  // saved with the T-girder current
    Form()->m_listType->item(0)->setSelected(true);
    answers_.push_back(Path("two.cst"));
    ASSERT_TRUE(f.OnFileSaveAs());
    EXPECT_FALSE(Doc().IsModified());
    const std::string saved = ReadBytes(dir_ / "two.cst");
    f.OnFileClose();
    ASSERT_TRUE(f.Children().empty());

    ASSERT_TRUE(f.OpenDocumentFile(Path("two.cst")));
    templates::COrnavDoc& doc = Doc();
    ASSERT_EQ(doc.m_listTypes.size(), 2u);
    EXPECT_EQ(doc.m_nCurType1, templates::kTGirder);  // the tab and template current at saving
    EXPECT_EQ(doc.m_nCurType2, 1u);
    EXPECT_EQ(Form()->m_tabType->currentIndex(), 1);
    Screenshot(f, "reopened");
    ASSERT_EQ(Form()->m_listType->count(), 1);
    EXPECT_EQ(Form()->m_listType->item(0)->text(), QStringLiteral("T梁"));
    EXPECT_TRUE(Form()->m_listType->item(0)->isSelected());
    const auto& box = *doc.m_listTypes[0];
    EXPECT_EQ(vantry::GbkToUtf8(box.m_strName), "单箱单室");
    EXPECT_EQ(box.m_listParam.size(), 2u);
    EXPECT_EQ(box.m_listArc.size(), 1u);
    EXPECT_EQ(box.m_listLine.size(), 1u);
    ASSERT_EQ(box.m_listPolygon.size(), 1u);
    EXPECT_EQ(box.m_listPolygon[0].m_listFormula.size(), 3u);
    EXPECT_EQ(box.m_strBottomWidth, "#B#/2");
    EXPECT_EQ(box.m_dTopWidth, 2.5);
    templates::BITMAP bm;
    ASSERT_TRUE(box.m_bitmap.GetBitmap(&bm));
    EXPECT_EQ(bm.bmWidth, 63);
    EXPECT_EQ(bm.bmWidthBytes, 192);  // 63 × 3 = 189 bytes padded to 192

    // The picture pane shows the current template's picture at (0, 0) on white.
    QImage shown = f.ActiveChild()->m_pPicture->Picture();
    EXPECT_EQ(shown.pixelColor(0, 0), QColor(0, 0, 255));
    EXPECT_EQ(shown.pixelColor(39, 29), QColor(0, 0, 255));
    EXPECT_EQ(shown.pixelColor(40, 10), QColor(255, 255, 255));
    Form()->m_tabType->setCurrentIndex(0);  // no template current: a blank pane
    EXPECT_EQ(f.ActiveChild()->m_pPicture->Picture().pixelColor(5, 5), QColor(255, 255, 255));
    Form()->m_listType->item(0)->setSelected(true);
    shown = f.ActiveChild()->m_pPicture->Picture();
    EXPECT_EQ(shown.pixelColor(62, 35), QColor(255, 200, 0));
    EXPECT_EQ(shown.pixelColor(63, 10), QColor(255, 255, 255));
    Screenshot(f, "box-selected");
    Form()->m_tabType->setCurrentIndex(1);
    Form()->m_listType->item(0)->setSelected(true);

    answers_.push_back(Path("again.cst"));
    ASSERT_TRUE(f.OnFileSaveAs());
    EXPECT_EQ(ReadBytes(dir_ / "again.cst"), saved);

    // The thumbnail of the box shows its white outline on the grey tile: the line at
    // y = H/2 = 0.7 m, scale q = max(2.5/9, 1.25/9, 1.4/6) = 0.2778, 0.7 × 10 / q = 25 px
    // above the centre (33 − 25 = row 8), from x = 50 − 45 to 50 + 45.
    const QImage tile = CFormOrnav::Thumbnail(box);
    EXPECT_EQ(tile.pixelColor(50, 8), QColor(255, 255, 255));
    EXPECT_EQ(tile.pixelColor(50, 20), QColor(128, 128, 128));
    EXPECT_EQ(tile.pixelColor(1, 8), QColor(128, 128, 128));
}

TEST_F(ProfiloTest, SavingOverAReadOnlyLibraryShowsWhyAndKeepsIt) {
    MessageRecorder rec;
    CMainFrame& f = Frame();
    f.OnFileNew();
    answers_.push_back(Path("ro.cst"));
    ASSERT_TRUE(f.OnFileSave());
    const std::string before = ReadBytes(dir_ / "ro.cst");
    WriteBmp(dir_ / "p.bmp", 4, 4, 1, 2, 3);
    Form()->OnAddType();
    answers_.push_back(Path("p.bmp"));
    Form()->OnLoadBitmap();
    fs::permissions(dir_ / "ro.cst", fs::perms::owner_read);
    EXPECT_FALSE(f.OnFileSave());
    ASSERT_EQ(rec.messages().size(), 1u);
    EXPECT_TRUE(rec.messages()[0].text.contains(QStringLiteral("只读")))
        << rec.messages()[0].text.toStdString();
    EXPECT_EQ(ReadBytes(dir_ / "ro.cst"), before);
    EXPECT_TRUE(Doc().IsModified());

    // A template without a picture: refused with its message, the file kept.
    fs::permissions(dir_ / "ro.cst", fs::perms::owner_read | fs::perms::owner_write);
    rec.clear();
    Form()->OnAddType();
    EXPECT_FALSE(f.OnFileSave());
    ASSERT_EQ(rec.messages().size(), 1u);
    EXPECT_EQ(
        rec.messages()[0].text,
        QStringLiteral("必须载入位图后才能保存截面模板库文件!\n箱形梁中的模板“类型2”没有位图。"));
    EXPECT_EQ(ReadBytes(dir_ / "ro.cst"), before);
}

// A picture 载入位图 refuses leaves the template's picture as it was, so the library can still
// be saved, and the refusal names the file in Chinese: a PNG, a JPEG, a file cut short, a
// picture the section designer could not read (800 × 300 at 24 bits: 720,000 bytes of pixels
// where it reads 640,000, and would refuse the whole library). The largest it reads loads.
TEST_F(ProfiloTest, ARefusedPictureKeepsTheOldOne) {
    MessageRecorder rec;
    CMainFrame& f = Frame();
    f.OnFileNew();
    Form()->OnAddType();
    WriteBmp(dir_ / "old.bmp", 4, 4, 1, 2, 3);
    answers_.push_back(Path("old.bmp"));
    Form()->OnLoadBitmap();
    ASSERT_TRUE(rec.messages().empty()) << rec.texts().join('\n').toStdString();
    const std::vector<std::uint8_t> old = Doc().CurrentType()->m_bitmap.Bits();

    std::ofstream(dir_ / "photo.png", std::ios::binary) << "\x89PNG\r\n\x1a\n rest of a png";
    std::ofstream(dir_ / "photo.jpg", std::ios::binary) << "\xFF\xD8\xFF\xE0 rest of a jpeg";
    WriteBmp(dir_ / "cut.bmp", 8, 8, 9, 9, 9);
    fs::resize_file(dir_ / "cut.bmp", 100);
    WriteBmp(dir_ / "big.bmp", 800, 300, 200, 200, 200);
    const struct {
        const char* file;
        QString refusal;  // after "文件 <path> "
    } cases[] = {
        {"photo.png", QStringLiteral("不是 BMP 位图文件（它是 PNG 图片），未载入。")},
        {"photo.jpg", QStringLiteral("不是 BMP 位图文件（它是 JPEG 图片），未载入。")},
        {"cut.bmp", QStringLiteral("的文件头记其长度为 246 字节，而文件有 100 字节")},
        {"big.bmp",
         QStringLiteral("的图片为 800 × 300 像素、每像素 24 位，像素数据有 720000 字节，超过截面"
                        "设计程序能读的 640000 字节（截面设计程序将拒绝整个模板库），未载入。")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        rec.clear();
        answers_.push_back(Path(c.file));
        Form()->OnLoadBitmap();
        ASSERT_EQ(rec.messages().size(), 1u);
        EXPECT_TRUE(rec.messages()[0].text.startsWith(QStringLiteral("文件 ") + Path(c.file) +
                                                      QStringLiteral(" ") + c.refusal))
            << rec.messages()[0].text.toStdString();
        ASSERT_TRUE(Doc().CurrentType()->m_bitmap.HasBitmap());
        EXPECT_EQ(Doc().CurrentType()->m_bitmap.Bits(), old);
    }
    // The library can still be saved; the designer's largest picture is taken.
    rec.clear();
    answers_.push_back(Path("kept.cst"));
    EXPECT_TRUE(f.OnFileSave());
    EXPECT_TRUE(rec.messages().empty()) << rec.texts().join('\n').toStdString();
    WriteBmp(dir_ / "largest.bmp", 800, 266, 5, 5, 5);  // 2,400 bytes a row, 638,400 in all
    answers_.push_back(Path("largest.bmp"));
    Form()->OnLoadBitmap();
    EXPECT_TRUE(rec.messages().empty()) << rec.texts().join('\n').toStdString();
    EXPECT_EQ(Doc().CurrentType()->m_bitmap.Bits().size(), 638400u);
}

// An element may use a parameter before it exists: the dialog takes it without a message, and
// the value counts 0 ("{ 0.00}") until the parameter is there.
TEST_F(ProfiloTest, AFormulaWithoutAValueIsTakenAndCountsZero) {
    MessageRecorder rec;
    CMainFrame& f = Frame();
    f.OnFileNew();
    Form()->OnAddType();
    CLineDlg lines(Doc(), Form());
    Enter(lines,
          {QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("#X#"), QStringLiteral("1")});
    lines.OnAdd();
    EXPECT_TRUE(rec.messages().empty()) << rec.texts().join('|').toStdString();
    ASSERT_EQ(lines.m_list->count(), 1);
    EXPECT_EQ(lines.m_list->item(0)->text(), QStringLiteral("{ #X#,1,0,0}"));

    CParamDlg params(Doc(), Form());
    params.m_editTop->setText(QStringLiteral("#X#"));
    params.m_editBottom->setText(QStringLiteral("2*(1+"));
    params.m_editHeight->setText(QStringLiteral("1"));
    params.OnCalculate();
    EXPECT_TRUE(rec.messages().empty()) << rec.texts().join('|').toStdString();
    EXPECT_EQ(Doc().CurrentType()->m_strTopWidth, "#X#");
    EXPECT_EQ(params.m_resultTop->text(), QStringLiteral("{ 0.00}"));
    EXPECT_EQ(params.m_resultBottom->text(), QStringLiteral("{ 0.00}"));
    EXPECT_EQ(params.m_resultHeight->text(), QStringLiteral("{ 1.00}"));
    Screenshot(params, "formula-without-value");
    // X defined: 计算 again gives its value.
    Enter(params, {QStringLiteral("X"), QStringLiteral("2.4")});
    params.OnAdd();
    params.m_editBottom->setText(QStringLiteral("#X#/2"));
    params.OnCalculate();
    EXPECT_EQ(params.m_resultTop->text(), QStringLiteral("{ 2.40}"));
    EXPECT_EQ(params.m_resultBottom->text(), QStringLiteral("{ 1.20}"));

    rec.clear();
    Enter(params, {QStringLiteral("H 1"), QStringLiteral("0")});
    params.OnAdd();
    Enter(params, {QStringLiteral(""), QStringLiteral("0")});
    params.OnAdd();
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("字段名不能为空")});
    ASSERT_EQ(params.m_list->count(), 2);
    EXPECT_EQ(params.m_list->item(1)->text(), QStringLiteral("{ , 0.00}"));

    // Buttons that need a selected entry say so.
    rec.clear();
    params.m_list->clearSelection();
    params.m_list->setCurrentRow(-1);
    params.OnDelete();
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("未选中")});
    EXPECT_EQ(params.m_list->count(), 2);
}

// The buttons as a user presses them, each reaching its handler.
TEST_F(ProfiloTest, DialogButtonsReachTheirHandlers) {
    MessageRecorder rec;
    CMainFrame& f = Frame();
    f.OnFileNew();
    Form()->OnAddType();
    auto press = [](QDialog& dlg, const char* caption) {
        auto* b = dlg.findChild<QPushButton*>(QString::fromUtf8(caption));
        ASSERT_NE(b, nullptr) << caption;
        b->click();
    };
    CParamDlg params(Doc(), Form());
    Enter(params, {QStringLiteral("B"), QStringLiteral("2.5")});
    press(params, "新增");
    params.m_editTop->setText(QStringLiteral("#B#"));
    params.m_editBottom->setText(QStringLiteral("#B#"));
    params.m_editHeight->setText(QStringLiteral("1"));
    press(params, "计算");
    EXPECT_EQ(params.m_resultTop->text(), QStringLiteral("{ 2.50}"));

    CPolygonDlg polygons(Doc(), Form());
    press(polygons, "新增");
    polygons.m_list->setCurrentRow(0);
    polygons.m_fields[0]->setText(QStringLiteral("底板"));
    press(polygons, "修改名称");
    press(polygons, "修改内容");
    ASSERT_EQ(polygons.m_pointDlgs.size(), 1u);
    EXPECT_EQ(Doc().CurrentType()->m_listPolygon.at(0).m_strName, vantry::Utf8ToGbk("底板"));
    EXPECT_TRUE(rec.messages().empty());
}

// The library window and every element dialog at its design size show their texts whole.
TEST_F(ProfiloTest, TextsShowWholeInTheWindowAndTheDialogs) {
    CMainFrame& f = Frame();
    f.OnFileNew();
    Form()->OnAddType();
    f.grab();
    EXPECT_EQ(vantry::testing::ClippedTexts(f).join('\n').toStdString(), "");
    CParamDlg params(Doc(), Form());
    CArcDlg arcs(Doc(), Form());
    CLineDlg lines(Doc(), Form());
    CPolygonDlg polygons(Doc(), Form());
    CRenameDlg rename(QStringLiteral("单箱单室直腹板"), Form());
    Enter(params, {QStringLiteral("B"), QStringLiteral("2.5")});
    params.OnAdd();
    polygons.OnAdd();
    polygons.m_list->setCurrentRow(0);
    polygons.OnEditPoints();
    ASSERT_EQ(polygons.m_pointDlgs.size(), 1u);
    for (QDialog* dialog : std::initializer_list<QDialog*>{&params, &arcs, &lines, &polygons,
                                                           polygons.m_pointDlgs.front(), &rename}) {
        dialog->show();
        dialog->grab();
        EXPECT_EQ(vantry::testing::ClippedTexts(*dialog).join('\n').toStdString(), "")
            << dialog->windowTitle().toStdString();
    }
}

// 删除 asks first, saying that projects refer to templates by category and number: No keeps
// the template and the library unmarked, Yes deletes it and the one after it moves up.
TEST_F(ProfiloTest, DeletingATemplateAsksFirst) {
    MessageRecorder rec;
    CMainFrame& f = Frame();
    f.OnFileNew();
    Form()->OnAddType();
    Doc().RenameType("单室");
    Form()->OnAddType();
    Doc().RenameType("双室");
    Form()->OnAddType();
    Doc().SetModifiedFlag(false);
    Doc().SelectType(2);
    Form()->OnDeleteType();  // the recorder answers No
    ASSERT_EQ(rec.messages().size(), 1u);
    EXPECT_EQ(rec.messages()[0].kind, vantry::ui::MessageKind::Question);
    EXPECT_EQ(rec.messages()[0].text.toStdString(),
              "删除模板“双室”？\n项目中的截面按类别和编号引用模板：删除后箱形梁中排在它后面的"
              "模板编号各减 1，已用本类别第 2 个及以后的模板做成的截面，在截面设计程序中将对应到"
              "别的模板或找不到模板。");
    EXPECT_EQ(Doc().CountTypes(1), 3);
    EXPECT_FALSE(Doc().IsModified());

    rec.queueAnswer(QMessageBox::Yes);
    Form()->OnDeleteType();
    EXPECT_EQ(Doc().CountTypes(1), 2);
    EXPECT_EQ(Doc().GetTypeName(1, 2), "");  // the former third template
    EXPECT_TRUE(Doc().IsModified());
}

TEST_F(ProfiloTest, FormCommandsWithoutSelectionOrCopy) {
    MessageRecorder rec;
    CMainFrame& f = Frame();
    f.OnFileNew();
    Form()->OnAddType();
    EXPECT_EQ(Form()->m_listType->item(0)->text(), QStringLiteral("类型1"));
    Form()->m_tabType->setCurrentIndex(2);  // switching tabs leaves nothing current
    EXPECT_EQ(Doc().m_nCurType1, 3u);
    EXPECT_EQ(Doc().m_nCurType2, 0u);
    Form()->OnDeleteType();
    Form()->OnRenameType();
    Form()->OnLoadBitmap();
    EXPECT_EQ(rec.texts(), QStringList(3, QStringLiteral("当前未选中")));
    rec.clear();
    Form()->OnPasteType();
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("请首先复制一个类型")});
    EXPECT_EQ(Doc().CountTypes(3), 1);  // the new empty template stays

    // A long name shows its first 19 bytes (GBK), never half a character.
    Form()->m_listType->item(0)->setSelected(true);
    Doc().RenameType("预应力混凝土箱梁ABCDEFGHI");  // 8 characters of 2 bytes, then 9 letters
    EXPECT_EQ(Form()->m_listType->item(0)->text(), QStringLiteral("预应力混凝土箱梁ABC"));
    Doc().RenameType("ABCDEFGHIJKLMNOPQR预应力");  // 18 letters: the 19th byte starts a character
    EXPECT_EQ(Form()->m_listType->item(0)->text(), QStringLiteral("ABCDEFGHIJKLMNOPQR"));
    EXPECT_EQ(vantry::GbkToUtf8(Doc().CurrentType()->m_strName), "ABCDEFGHIJKLMNOPQR预应力");

    // Copy, then paste: a second template with the first one's contents.
    Doc().CurrentType()->m_strTopWidth = "1";
    Form()->OnCopyType();
    Form()->OnPasteType();
    EXPECT_EQ(Doc().CountTypes(3), 2);
    EXPECT_EQ(Doc().CurrentType()->m_strTopWidth, "1");
    EXPECT_EQ(Doc().m_nCurType2, 2u);
}

TEST_F(ProfiloTest, PicturePaneOpensOneModelessDialogOfAKind) {
    CMainFrame& f = Frame();
    f.OnFileNew();
    Form()->OnAddType();
    f.ActiveChild()->SetFormActive(false);
    f.OnParamDefine();
    ASSERT_TRUE(f.m_pParamDlg);
    EXPECT_FALSE(f.m_pParamDlg->isModal());
    EXPECT_TRUE(f.m_pParamDlg->isVisible());
    // It follows the current template: list and outline formulas.
    Doc().CurrentType()->m_strTopWidth = "#B#";
    Doc().CurrentType()->m_listParam.push_back({"B", 2.0, 0.0});
    Doc().SelectType(0);
    EXPECT_EQ(f.m_pParamDlg->m_list->count(), 0);
    EXPECT_TRUE(f.m_pParamDlg->m_editTop->text().isEmpty());
    Doc().SelectType(1);
    EXPECT_EQ(f.m_pParamDlg->m_list->count(), 1);
    EXPECT_EQ(f.m_pParamDlg->m_editTop->text(), QStringLiteral("#B#"));
    QPointer<CParamDlg> first = f.m_pParamDlg.get();
    f.OnParamDefine();
    EXPECT_TRUE(first.isNull());
    ASSERT_TRUE(f.m_pParamDlg);

    // It cannot be made smaller than designed, and it writes its placement when it closes.
    const QSize designed = f.m_pParamDlg->m_sizer.DesignedSize();
    EXPECT_EQ(f.m_pParamDlg->minimumSize(), designed);
    const QRect list = f.m_pParamDlg->m_list->geometry();
    const QRect calculate =
        f.m_pParamDlg->findChild<QPushButton*>(QStringLiteral("计算"))->geometry();
    f.m_pParamDlg->resize(f.m_pParamDlg->size() + QSize(200, 150));
    QApplication::processEvents();
    EXPECT_EQ(f.m_pParamDlg->m_list->geometry(), list);
    EXPECT_EQ(f.m_pParamDlg->findChild<QPushButton*>(QStringLiteral("计算"))->geometry(),
              calculate);
    f.m_pParamDlg->reject();
    vantry::Registry reg;
    const std::string key = ProfileKey(QStringLiteral("DynaSizingComponent")).toStdString();
    EXPECT_EQ(reg.read(key, "(check)"), "32639");
    EXPECT_FALSE(reg.read(key, "Right").empty());

    // The library's last window closes its dialogs too.
    f.ActiveChild()->SetFormActive(false);  // the focus may have come back to the form
    f.OnLineDefine();
    ASSERT_TRUE(f.m_pLineDlg);
    f.ActiveDocument()->SetModifiedFlag(false);
    CloseActive();
    EXPECT_FALSE(f.m_pLineDlg);
}

// The parameter dialog grows by a fifth of its size on each side as it opens; with a
// template to show it is then set back to its designed size and centred on its parent,
// without one it stays grown.
TEST_F(ProfiloTest, ParameterDialogOpensAtItsDesignedSizeOnlyWithATemplate) {
    CMainFrame& f = Frame();
    f.OnFileNew();
    for (bool withTemplate : {false, true}) {
        SCOPED_TRACE(withTemplate ? "a template" : "no template");
        if (withTemplate)
            Form()->OnAddType();
        CParamDlg params(Doc(), Form());
        params.show();
        QApplication::processEvents();
        const QSize designed = params.m_sizer.DesignedSize();
        ASSERT_GT(designed.width(), 0);
        if (withTemplate) {
            EXPECT_EQ(params.size(), designed);
            const QPoint centre = Form()->window()->geometry().center();
            // Placed by its frame: a few pixels of the frame's own size either way.
            EXPECT_LE((params.geometry().center() - centre).manhattanLength(), 8);
        } else {
            // 10 % of the placement, by 50: a fifth of the width and height on each side.
            EXPECT_EQ(params.width(), designed.width() + 2 * (10 * designed.width() / 50));
            EXPECT_EQ(params.height(), designed.height() + 2 * (10 * designed.height() / 50));
        }
        params.reject();
    }
    f.ActiveDocument()->SetModifiedFlag(false);
}

// The point dialogs of a modeless polygon dialog close with it, however it is closed; the
// next polygon dialog starts without them.
TEST_F(ProfiloTest, PointDialogsCloseWithTheirModelessPolygonDialog) {
    MessageRecorder rec;
    CMainFrame& f = Frame();
    f.OnFileNew();
    Form()->OnAddType();
    for (const char* how : {"close box", "Esc"}) {
        SCOPED_TRACE(how);
        f.ActiveChild()->SetFormActive(false);  // the focus may have come back to the form
        f.OnPolygonDefine();
        ASSERT_TRUE(f.m_pPolygonDlg);
        CPolygonDlg& polygons = *f.m_pPolygonDlg;
        polygons.OnAdd();
        polygons.m_list->setCurrentRow(0);
        polygons.OnEditPoints();
        polygons.OnEditPoints();
        ASSERT_EQ(polygons.m_pointDlgs.size(), 2u);
        std::vector<QPointer<CPointDlg>> points = polygons.m_pointDlgs;
        for (const auto& p : points)
            EXPECT_TRUE(p->isVisible());
        if (std::string(how) == "close box")
            polygons.close();
        else
            QTest::keyClick(&polygons, Qt::Key_Escape);
        QApplication::processEvents();
        EXPECT_FALSE(polygons.isVisible());
        for (const auto& p : points)
            EXPECT_TRUE(!p || !p->isVisible());
    }
    EXPECT_TRUE(rec.messages().empty()) << rec.texts().join('|').toStdString();
    f.ActiveDocument()->SetModifiedFlag(false);
}

// A selection belongs to one entry of one template: deleting it, or another template
// becoming current under a modeless dialog, leaves nothing selected, so a button pressed
// next says so instead of acting on an element the user never chose.
TEST_F(ProfiloTest, ElementButtonsActOnlyOnTheEntryTheUserSelected) {
    MessageRecorder rec;
    CMainFrame& f = Frame();
    f.OnFileNew();
    for (int t = 0; t < 2; ++t) {
        Form()->OnAddType();
        for (const char* x : {"0", "1", "2"})
            Doc().CurrentType()->m_listArc.push_back({0, x, 0, "0", 0.0, "0", 0.0, "90", 0, "1"});
    }
    Doc().SelectType(1);
    f.ActiveChild()->SetFormActive(false);
    f.OnArcDefine();
    ASSERT_TRUE(f.m_pArcDlg);
    CArcDlg& arcs = *f.m_pArcDlg;

    // Deleting twice: the second press has no selection.
    arcs.m_list->setCurrentRow(0);
    arcs.OnDelete();
    arcs.OnDelete();
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("未选中")});
    ASSERT_EQ(Doc().CurrentType()->m_listArc.size(), 2u);
    EXPECT_EQ(Doc().CurrentType()->m_listArc[0].m_strCenterX, "1");

    // Another template becomes current: the selection made in the first one is gone.
    rec.clear();
    arcs.m_list->setCurrentRow(1);
    Doc().SelectType(2);
    EXPECT_EQ(arcs.m_list->count(), 3);
    Enter(arcs, {QStringLiteral("9"), QStringLiteral("0"), QStringLiteral("0"),
                 QStringLiteral("90"), QStringLiteral("1")});
    arcs.OnModify();
    arcs.OnDelete();
    EXPECT_EQ(rec.texts(), QStringList(2, QStringLiteral("未选中")));
    ASSERT_EQ(Doc().CurrentType()->m_listArc.size(), 3u);
    EXPECT_EQ(Doc().CurrentType()->m_listArc[1].m_strCenterX, "1");

    // Within one template a selection survives an edit of its entry.
    rec.clear();
    arcs.m_list->setCurrentRow(2);
    arcs.m_fields[0]->setText(QStringLiteral("9"));
    arcs.OnModify();
    EXPECT_TRUE(rec.messages().empty());
    EXPECT_EQ(Doc().CurrentType()->m_listArc[2].m_strCenterX, "9");
    EXPECT_EQ(arcs.m_list->currentRow(), 2);
}

TEST_F(ProfiloTest, CommandLineLibraryOpensOrEndsTheProgram) {
    MessageRecorder rec;
    {
        std::ofstream(dir_ / "junk.cst", std::ios::binary) << "no library";
        CTemplateLibraryApp app;
        EXPECT_FALSE(app.InitInstance({Path("junk.cst")}));
        ASSERT_EQ(rec.messages().size(), 1u);
        EXPECT_TRUE(rec.messages()[0].text.startsWith(QStringLiteral("打开文档失败")));
        app.ExitInstance();
    }
    {
        CTemplateLibraryApp app;
        ASSERT_TRUE(app.InitInstance({}));
        EXPECT_TRUE(app.MainFrame()->Children().empty());
        app.MainFrame()->OnFileNew();
        answers_.push_back(Path("ok.cst"));
        ASSERT_TRUE(app.MainFrame()->OnFileSave());
        app.ExitInstance();
    }
    CTemplateLibraryApp app;
    ASSERT_TRUE(app.InitInstance({QStringLiteral("\"") + Path("ok.cst") + QStringLiteral("\"")}));
    EXPECT_EQ(app.MainFrame()->Children().size(), 1u);
    // Opening it again brings its window forward instead of a second copy.
    EXPECT_TRUE(app.MainFrame()->OpenDocumentFile(Path("ok.cst")));
    EXPECT_EQ(app.MainFrame()->Children().size(), 1u);
    EXPECT_EQ(app.MainFrame()->m_recent.front(), Path("ok.cst"));
    app.MainFrame()->ActiveDocument()->SetModifiedFlag(false);
    app.MainFrame()->ActiveChild()->parentWidget()->close();

    // A recent library that is gone: chosen from the menu, it says so and leaves the list.
    fs::remove(dir_ / "ok.cst");
    rec.clear();
    QMenu* recent = app.MainFrame()->m_menuRecent;
    ASSERT_EQ(recent->actions().size(), 1);
    recent->actions().front()->trigger();
    QApplication::processEvents();
    EXPECT_EQ(rec.messages().size(), 1u);
    EXPECT_TRUE(app.MainFrame()->m_recent.empty());
    EXPECT_TRUE(recent->actions().isEmpty());
    EXPECT_TRUE(vantry::Registry()
                    .read(ProfileKey(QStringLiteral("Recent File List")).toStdString(), "File1", "")
                    .empty());
    app.ExitInstance();
}

// 在线帮助 opens the guide beside the program (or in the folder the registry's help location
// names) with the desktop's opener; a guide that is missing or that nothing opens says so.
TEST_F(ProfiloTest, HelpOpensTheGuideOrSaysItCannot) {
    const QString failed = QStringLiteral("运行联机帮助文件失败！请检查是否正确安装帮助文件。");
    const fs::path program = dir_ / "program";
    const fs::path elsewhere = dir_ / "帮助 目录";
    fs::create_directories(program);
    fs::create_directories(elsewhere);
    vantry::OverrideProgramDir(program);
    const struct {
        const char* what;
        fs::path guide;     // the guide written before asking; empty: none
        fs::path location;  // the registry's help location; empty: none
        bool opens;         // what the opener answers
        fs::path opened;    // the file handed to the opener; empty: none
    } cases[] = {
        {"no guide", {}, {}, true, {}},
        {"guide beside the program", program / "Profilo.html", {}, true, program / "Profilo.html"},
        {"nothing opens it", program / "Profilo.html", {}, false, program / "Profilo.html"},
        {"help location", elsewhere / "Profilo.html", elsewhere, true, elsewhere / "Profilo.html"},
        {"help location without the guide", program / "Profilo.html", elsewhere, true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(program / "Profilo.html");
        fs::remove(elsewhere / "Profilo.html");
        if (!c.guide.empty())
            std::ofstream(c.guide) << "<html></html>\n";
        vantry::Registry reg;
        if (c.location.empty())
            reg.erase("SOFTWARE\\Ostrum\\HelpFile Location", "Location");
        else
            reg.write("SOFTWARE\\Ostrum\\HelpFile Location", "Location", c.location.string());
        std::vector<QString> opened;
        Frame().m_fnOpenHelp = [&, opens = c.opens](const QString& path,
                                                    std::function<void()> notOpened) {
            opened.push_back(path);
            if (!opens)
                notOpened();
        };
        MessageRecorder rec;
        Frame().ShowOnlineHelp();
        const bool told = c.opened.empty() || !c.opens;
        EXPECT_EQ(rec.texts(), told ? QStringList{failed} : QStringList());
        EXPECT_EQ(opened, c.opened.empty()
                              ? std::vector<QString>()
                              : std::vector<QString>{QString::fromStdString(c.opened.string())});
    }
    vantry::OverrideProgramDir({});
}

}  // namespace
}  // namespace profilo
