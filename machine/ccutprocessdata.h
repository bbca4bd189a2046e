#pragma once

// CCutprocessData: one cut process record of the cut-chart store, held by value in the core
// object (empty when it is made). The cut-chart database fills it.
class CCutprocessData
{
};
