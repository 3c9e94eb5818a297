// The binding library in one include: host, declarations, classes and their families.
#pragma once

#include "binding/corvid/custom_class.h"
#include "binding/corvid/declarations.h"
#include "binding/corvid/generic_class.h"
#include "binding/corvid/generic_items.h"
#include "binding/corvid/host.h"
#include "binding/corvid/parameter_matcher.h"
#include "binding/corvid/push.h"
#include "binding/corvid/record.h"
#include "binding/corvid/short_string.h"
#include "binding/corvid/type_names.h"
