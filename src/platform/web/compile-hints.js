//# allFunctionsCalledOnLoad
// (The line above asks the browser to compile every function of zumlo.js while it downloads it, on another
// thread, rather than one by one as the start-up first calls them. It must stay the file's first line.)
