// What other areas use of the customers: the route names, the add and edit sheet, the avatar, the
// dark header card, the frame of a page of one answer and the list's controller (reloaded after
// an edit elsewhere).
#pragma once

#include "features/customers/customers_routes.h"
#include "features/customers/form/customer_form.h"
#include "features/customers/list/customers_controller.h"
#include "features/customers/widgets/answer_page.h"
#include "features/customers/widgets/customer_avatar.h"
#include "features/customers/widgets/gradient_card.h"
