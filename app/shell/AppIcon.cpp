#include "app/shell/AppIcon.h"

// The icon's pictures are the ones the desktop shows for the installed program.
static void LoadIconResources() { Q_INIT_RESOURCE(AppIcon); }

QIcon ApplicationIcon() {
    static const QIcon icon = [] {
        LoadIconResources();
        QIcon loaded;
        for (int size : {16, 24, 32, 48, 64, 128, 256}) loaded.addFile(QString(":/icons/quillora-%1.png").arg(size));
        return loaded;
    }();
    return icon;
}
