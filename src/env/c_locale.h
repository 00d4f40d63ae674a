// Numbers in messages and files are always written and read the C way
// ("1.5", never "1,5"), whatever locale the host process has set: a Java
// virtual machine, for one, adopts the user's locale at start-up.

#ifndef OVIX_SRC_ENV_C_LOCALE_H
#define OVIX_SRC_ENV_C_LOCALE_H

#include <clocale>
#include <locale.h>

namespace ovx {

// The C locale as a locale object.
inline locale_t c_locale() {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return c;
}

// Makes the calling thread use the C locale until the scope ends.
class CLocaleScope {
  public:
    CLocaleScope() : prev_(uselocale(c_locale())) {}
    CLocaleScope(const CLocaleScope &) = delete;
    CLocaleScope &operator=(const CLocaleScope &) = delete;
    ~CLocaleScope() { uselocale(prev_); }

  private:
    locale_t prev_;
};

} // namespace ovx

#endif
