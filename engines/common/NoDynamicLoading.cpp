// A release engine is a static program (cmake/Larkspan.cmake): there is no dynamic loader
// to load a library with, and dlopen in a static program would load a second, shared C
// library beside the one linked in (which is why the linker warns of every reference to it).
// SQLite refers to the four functions below only to load extensions, which no engine does;
// the link sends SQLite's references here (--wrap), and the answers are those of a load that
// failed: dlerror names the failure once after it, and is null otherwise, as the C
// library's is.

namespace {
thread_local bool failed = false;  // a call below failed since dlerror last answered

void* Refuse() {
    failed = true;
    return nullptr;
}
}  // namespace

extern "C" {

void* __wrap_dlopen(const char*, int) {
    return Refuse();
}

void* __wrap_dlsym(void*, const char*) {
    return Refuse();
}

int __wrap_dlclose(void*) {
    Refuse();
    return -1;
}

char* __wrap_dlerror() {
    static char message[] = "the engines load no libraries";
    if (!failed)
        return nullptr;
    failed = false;
    return message;
}
}
