#pragma once
#include <QElapsedTimer>

// Keeps page script from stacking or repeating one kind of dialog: while one is
// open, and for a few seconds after the user cancelled one, no other may open.
class CDialogRest {
public:
    static constexpr qint64 kRestAfterCancelMs = 5000;

    bool Resting() const { return open_ || (sinceCancel_.isValid() && sinceCancel_.elapsed() < kRestAfterCancelMs); }
    void Opened() { open_ = true; }
    void Closed(bool cancelled) {
        open_ = false;
        if (cancelled) sinceCancel_.start();
        else sinceCancel_.invalidate();
    }

private:
    bool open_ = false;
    QElapsedTimer sinceCancel_;
};
