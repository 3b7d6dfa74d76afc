#include "app/console.h"

namespace console {

void useUtf8() {} // POSIX streams pass bytes as they are

} // namespace console
