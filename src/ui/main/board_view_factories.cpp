/*
 * Holds the process-wide view makers, all empty until Install replaces them.
 */
#include "ui/main/board_view_factories.h"

namespace bb {

BoardViewFactories& BoardViewFactories::Installed() {
    static BoardViewFactories factories;
    return factories;
}

}  // namespace bb
