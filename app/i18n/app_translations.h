// Starts the interface texts: the bundled tables in the lookup, in the stored or system language,
// and from then on every switch of the language told to the open windows.
#pragma once

class AppTranslations {
public:
    AppTranslations() = delete;

    static void start();
};
