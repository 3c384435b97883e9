// What the record database tells the database program: its data actions.
#include "records/database/record_files.h"
#include "tavrolib/c05_database.h"

namespace tavro::database {

void tellDataAction(int32_t action, bool variant)
{
    C05_MsgToDBase_DataActionX(action + (variant ? 5 : 0));
}

}  // namespace tavro::database
