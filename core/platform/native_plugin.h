#pragma once

// Base of every native plugin. Plugins are plain C++ objects, not QObjects: the host
// builds them and hands them over to the application library it loaded, without
// either side linking the other.
class NativePlugin {
public:
    virtual ~NativePlugin() = default;

protected:
    NativePlugin() = default;
    NativePlugin(const NativePlugin&) = delete;
    NativePlugin& operator=(const NativePlugin&) = delete;
};
