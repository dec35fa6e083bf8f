#include "console/linux/environment.h"

namespace selfdoc {

namespace {

char* const no_variables[] = {nullptr};
char* const* variables = no_variables;

} // namespace

void set_environment(char* const* environment)
{
    variables = environment != nullptr ? environment : no_variables;
}

char* const* environment()
{
    return variables;
}

const char* environment_value(const char* name)
{
    for (char* const* entry = variables; *entry != nullptr; ++entry) {
        const char* text = *entry;
        const char* wanted = name;
        while (*wanted != '\0' && *text == *wanted) {
            ++text;
            ++wanted;
        }
        if (*wanted == '\0' && *text == '=')
            return text + 1;
    }
    return nullptr;
}

} // namespace selfdoc
