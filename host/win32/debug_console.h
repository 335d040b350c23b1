#pragma once

// Opens a console of the process's own and points standard output and error at it.
void OpenDebugConsole();
