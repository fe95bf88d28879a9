#pragma once
// The busy cursor while a long read or write of the books runs. The
// services know no window: the main window installs the platform's cursor
// (on and off); until then, and in tests, nothing shows. Nested objects
// keep it on until the outermost one goes.
//
//   { const TCursorOcupado oCursor; ... long query ... }
#include <functional>

class TCursorOcupado {
public:
    TCursorOcupado();
    ~TCursorOcupado();
    TCursorOcupado(const TCursorOcupado&) = delete;
    TCursorOcupado& operator=(const TCursorOcupado&) = delete;

    // Installs the cursor switch (true: busy on, false: off) and returns the
    // one it replaces.
    static std::function<void(bool)> SetHook(std::function<void(bool)> bHook);
    // Drops the cursor while the user must answer (a message box over a long
    // task) and puts it back after; nothing when no cursor is on.
    class TPausa {
    public:
        TPausa();
        ~TPausa();
        TPausa(const TPausa&) = delete;
        TPausa& operator=(const TPausa&) = delete;
    private:
        bool m_lActivo;
    };
    // How many busy cursors are on now (0 when none).
    static int nActivos();
};
