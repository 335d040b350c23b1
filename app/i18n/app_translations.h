// Starts the interface texts: the bundled tables in the lookup, in the stored or system language.
#pragma once

class AppTranslations {
public:
    AppTranslations() = delete;

    static void start();
};
