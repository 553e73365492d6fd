// Placeholders: members of the main window that other parts of the program provide. Each
// body does the least its callers need until its part is built; whoever builds one moves it
// out of this file into the part's own TFrm_Main*.cpp.
#include <QPainter>
#include <QTreeWidgetItem>

#include "TFrm_Main.h"
#include "main/forms/ImageCanvas.h"
