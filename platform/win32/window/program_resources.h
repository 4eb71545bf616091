#pragma once

// The identifiers of seaside.exe's resources, shared by its resource script and its code.

// The program's icon: its first icon resource, the one Explorer shows for the file.
#define program_icon_id 1
