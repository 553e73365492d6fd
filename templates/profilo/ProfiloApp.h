#pragma once
// Start of the template editor: the message boxes of the template classes go to the one
// message function, the main window is made, and a library named on the command line is
// opened.

#include <QStringList>
#include <memory>

#include "templates/profilo/MainFrame.h"

namespace profilo {

class CTemplateLibraryApp {
  public:
    // `arguments` without the program name: none, or one library path. False when the
    // library cannot be opened (the program then ends).
    bool InitInstance(const QStringList& arguments);
    void ExitInstance();
    CMainFrame* MainFrame() const { return m_pMainFrame.get(); }

  private:
    std::unique_ptr<CMainFrame> m_pMainFrame;
};

// Routes the template classes' messages to the message function (caption as given).
void InstallMessageSink();

}  // namespace profilo
