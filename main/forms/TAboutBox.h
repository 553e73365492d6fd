#pragma once
// The about box "关于Morvel简支梁计算程序": program title and version, the maker and two
// links into the maker's web site.

#include <QDialog>
#include <QUrl>
#include <functional>

class QFrame;
class QLabel;
class QPushButton;

class TAboutBox : public QDialog {
  public:
    explicit TAboutBox(QWidget* owner);

    void FormActivate();
    void OKButtonClick();
    void Label1Click();
    void Label8Click();

    // The maker's home page and the page of Label8.
    static const QUrl kHomePage;
    static const QUrl kNoticePage;

    QFrame* Panel1 = nullptr;  // the sunken frame round the picture and the texts
    QLabel* ProgramIcon = nullptr;
    QLabel* ProductName = nullptr;  // the program's name and version
    QLabel* Version = nullptr;      // the maker's name (the version is in ProductName)
    QLabel* Label1 = nullptr;       // "公司网站" and kHomePage, a link
    QLabel* Label8 = nullptr;       // "软件更新及技术支持请访问公司网站", a link
    QPushButton* OKButton = nullptr;

    // Opens an address in the default browser without waiting; tests replace it.
    std::function<void(const QUrl&)> OpenUrl;

  protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};
