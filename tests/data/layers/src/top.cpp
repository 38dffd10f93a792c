#include "app/application.hpp"
