#pragma once
// Start-up of the cross-promotion: once per application start, after the first scene has loaded,
// the catalogue fetcher and the full-screen promotion get their own surviving objects.
class AutoRunScript {
  public:
    static void OnRuntimeMethodLoad();
};
