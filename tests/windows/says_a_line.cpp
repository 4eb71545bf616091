// A windowed program that writes one line where its user reads, for the console's cases: it tells
// whether someone reads its standard error, writes the line, then waits until the case has looked
// at the console.
//   says_a_line LINE NAME
// NAME names two events of the case's: "NAME said", which this program sets, and "NAME looked",
// which it waits for. Its status is 0 when someone reads it, 1 when no one does, 2 on misuse.

#include "core/system/system_primitives.h"
#include "win32/system/win32_console.h"

#include <windows.h>

#include <string>

int main(int argument_count, char** arguments) {
    if (argument_count != 3) return 2;
    const std::string name = arguments[2];
    const HANDLE said = OpenEventA(EVENT_MODIFY_STATE, FALSE, (name + " said").c_str());
    const HANDLE looked = OpenEventA(SYNCHRONIZE, FALSE, (name + " looked").c_str());
    if (said == nullptr || looked == nullptr) return 2;
    const bool read = someone_reads_standard_error();
    write_user_line(arguments[1]);
    SetEvent(said);
    WaitForSingleObject(looked, 30000);
    return read ? 0 : 1;
}
