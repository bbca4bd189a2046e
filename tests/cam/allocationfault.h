// Makes a chosen heap allocation of the calling thread fail: allocationfault.cpp replaces the
// global operator new and delete of the test program it is linked into (malloc and free
// underneath, so that the sanitizers still see every block). Other threads are not affected.
#pragma once

// From now on the n-th throwing allocation of this thread (counting from 1) throws std::bad_alloc,
// and the count of this thread's allocations starts again at 0; n = 0 fails none.
void failAllocationOfThisThread(long n);
// The throwing allocations this thread made since its last failAllocationOfThisThread.
long allocationsOfThisThread();
