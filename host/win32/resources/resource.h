// Resource identifiers of the executable.
#define IDI_APP_ICON 101
