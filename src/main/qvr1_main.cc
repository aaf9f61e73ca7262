// Process entry of qvr1: the framework runs the application.
#include "rex/ui/windowed_app.h"
#include "src/main/qvr1_app.h"

int main(int argc, char** argv) { return rex::ui::WindowedAppMain(argc, argv, Qvr1App::Create); }
