<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pl" sourcelanguage="en">
    <context>
        <name>QGuiApplication</name>
        <message>
            <source>QT_LAYOUT_DIRECTION</source>
            <translation>LTR</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::CopyingDialog</name>
        <message>
            <source>Copying installation files</source>
            <translation>Kopiowanie plików instalacyjnych</translation>
        </message>
        <message>
            <source>Processing</source>
            <translation>Przetwarzanie</translation>
        </message>
        <message>
            <source>File progress</source>
            <translation>Postęp pliku</translation>
        </message>
        <message>
            <source>Total progress</source>
            <translation>Postęp całkowity</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>Anuluj</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::DestinationDialog</name>
        <message>
            <source>Choose Destination Location</source>
            <translation>Wybierz lokalizację docelową</translation>
        </message>
        <message>
            <source>Which directory do you want to install this program into?</source>
            <translation>Do którego katalogu chcesz zainstalować ten program?</translation>
        </message>
        <message>
            <source>To install to the directory displayed below, click Next.</source>
            <translation>Aby zainstalować w katalogu pokazanym poniżej, kliknij Dalej.</translation>
        </message>
        <message>
            <source>To install to a different directory, click Browse and select another directory.</source>
            <translation>Aby zainstalować w innym katalogu, kliknij Przeglądaj i wybierz inny katalog.</translation>
        </message>
        <message>
            <source>Destination Directory</source>
            <translation>Katalog docelowy</translation>
        </message>
        <message>
            <source>&amp;Browse</source>
            <translation>&amp;Przeglądaj</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::DiskChangeDialog</name>
        <message>
            <source>Setup needs the next disk</source>
            <translation>Instalator potrzebuje następnego dysku</translation>
        </message>
        <message>
            <source>Please insert disk number %1</source>
            <translation>Włóż dysk numer %1</translation>
        </message>
        <message>
            <source>If the files on this disk can be found in another location, for example, in another drive, enter its full path or click the Browse button to select its path.</source>
            <translation>Jeśli pliki z tego dysku znajdują się w innym miejscu, na przykład na innym napędzie, wpisz ich pełną ścieżkę lub kliknij przycisk Przeglądaj, aby wybrać ścieżkę.</translation>
        </message>
        <message>
            <source>Path:</source>
            <translation>Ścieżka:</translation>
        </message>
        <message>
            <source>&amp;Browse...</source>
            <translation>&amp;Przeglądaj...</translation>
        </message>
        <message>
            <source>Proceed</source>
            <translation>Kontynuuj</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>Anuluj</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::FinishDialog</name>
        <message>
            <source>Setup complete</source>
            <translation>Instalacja zakończona</translation>
        </message>
        <message>
            <source>The software has been properly installed. You may start the software by clicking on the icon.</source>
            <translation>Oprogramowanie zostało poprawnie zainstalowane. Możesz je uruchomić, klikając ikonę.</translation>
        </message>
        <message>
            <source>Setup incomplete</source>
            <translation>Instalacja niekompletna</translation>
        </message>
        <message>
            <source>This software has not been properly installed and will not work correctly if you try to use it.</source>
            <translation>To oprogramowanie nie zostało poprawnie zainstalowane i nie będzie działać prawidłowo, jeśli spróbujesz go użyć.</translation>
        </message>
        <message>
            <source>Finish</source>
            <translation>Zakończ</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::FolderDialog</name>
        <message>
            <source>Select folder in start menu</source>
            <translation>Wybierz folder w menu Start</translation>
        </message>
        <message>
            <source>Setup will add program icons to the Program Folder listed below. You may type a new folder name, or select from the E&amp;xisting Folders list.</source>
            <translation>Instalator doda ikony programu do folderu programu podanego poniżej. Możesz wpisać nową nazwę folderu lub wybrać z listy &amp;Istniejące foldery.</translation>
        </message>
        <message>
            <source>&amp;Program Folder</source>
            <translation>Folder &amp;programu</translation>
        </message>
        <message>
            <source>E&amp;xisting Folders</source>
            <translation>&amp;Istniejące foldery</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::Installer</name>
        <message>
            <source>Setup cannot write to the folder %1. Choose another folder.</source>
            <translation>Instalator nie może zapisywać w folderze %1. Wybierz inny folder.</translation>
        </message>
        <message>
            <source>Give the folder as a full path, starting with /.</source>
            <translation>Podaj folder jako pełną ścieżkę zaczynającą się od /.</translation>
        </message>
        <message>
            <source>The installation was cancelled.</source>
            <translation>Instalacja została anulowana.</translation>
        </message>
        <message>
            <source>The setup files end too early.</source>
            <translation>Pliki instalacyjne kończą się za wcześnie.</translation>
        </message>
        <message>
            <source>The setup files could not be read: %1</source>
            <translation>Nie można odczytać plików instalacyjnych: %1</translation>
        </message>
        <message>
            <source>The setup files are damaged.</source>
            <translation>Pliki instalacyjne są uszkodzone.</translation>
        </message>
        <message>
            <source>Could not write %1: %2</source>
            <translation>Nie można zapisać %1: %2</translation>
        </message>
        <message>
            <source>a folder could not be made</source>
            <translation>nie można utworzyć folderu</translation>
        </message>
        <message>
            <source>The setup file %1 is damaged.</source>
            <translation>Plik instalacyjny %1 jest uszkodzony.</translation>
        </message>
        <message>
            <source>the earlier file could not be moved aside</source>
            <translation>nie można odłożyć poprzedniego pliku</translation>
        </message>
        <message>
            <source>the file could not be put in place</source>
            <translation>nie można umieścić pliku na miejscu</translation>
        </message>
        <message>
            <source>a folder is in the way</source>
            <translation>na drodze stoi folder</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::RebootDialog</name>
        <message>
            <source>Reboot windows</source>
            <translation>Uruchom ponownie system Windows</translation>
        </message>
        <message>
            <source>Several components could not be installed on your system because they were in use. For the installation to proceed, you will need to reboot your computer. If you decide not to reboot now, the software will probably not work until you do reboot.</source>
            <translation>Niektórych składników nie można było zainstalować, ponieważ były używane. Aby instalacja mogła być kontynuowana, musisz ponownie uruchomić komputer. Jeśli zdecydujesz się nie uruchamiać go teraz ponownie, oprogramowanie prawdopodobnie nie będzie działać, dopóki tego nie zrobisz.</translation>
        </message>
        <message>
            <source>Yes, I would like to reboot windows</source>
            <translation>Tak, chcę ponownie uruchomić system Windows</translation>
        </message>
        <message>
            <source>No, I would not like to reboot windows</source>
            <translation>Nie, nie chcę ponownie uruchamiać systemu Windows</translation>
        </message>
        <message>
            <source>Finish</source>
            <translation>Zakończ</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::SetupFlow</name>
        <message>
            <source>Setup</source>
            <translation>Instalator</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::TForm1</name>
        <message>
            <source>Setup</source>
            <translation>Instalator</translation>
        </message>
        <message>
            <source>superior audio performance for extreme gamers</source>
            <translation>najwyższa jakość dźwięku dla ekstremalnych graczy</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::Uninstaller</name>
        <message>
            <source>Korvel Setup</source>
            <translation>Instalator Korvel</translation>
        </message>
        <message>
            <source>Remove Korvel and everything its setup installed?</source>
            <translation>Usunąć program Korvel i wszystko, co zainstalował jego instalator?</translation>
        </message>
        <message>
            <source>Korvel has been removed.</source>
            <translation>Program Korvel został usunięty.</translation>
        </message>
        <message>
            <source>These files were changed since the installation and were left in place:</source>
            <translation>Te pliki zostały zmienione od czasu instalacji i pozostawiono je na miejscu:</translation>
        </message>
        <message>
            <source>The record of the installation is missing or damaged.</source>
            <translation>Zapis instalacji nie istnieje lub jest uszkodzony.</translation>
        </message>
        <message>
            <source>The record of the installation belongs to another folder.</source>
            <translation>Zapis instalacji należy do innego folderu.</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::WelcomeDialog</name>
        <message>
            <source>Welcome</source>
            <translation>Witamy</translation>
        </message>
        <message>
            <source>This program will install the software on your computer.</source>
            <translation>Ten program zainstaluje oprogramowanie na Twoim komputerze.</translation>
        </message>
        <message>
            <source>It is strongly recommended that you exit all Windows programs before running this setup. If you need to close any programs, click Cancel to quit the setup and then close the programs.</source>
            <translation>Zdecydowanie zaleca się zamknięcie wszystkich programów systemu Windows przed uruchomieniem tej instalacji. Jeśli musisz zamknąć jakieś programy, kliknij Anuluj, aby przerwać instalację, a następnie zamknij programy.</translation>
        </message>
        <message>
            <source>Click Next to continue with the installation.</source>
            <translation>Kliknij Dalej, aby kontynuować instalację.</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::WizardPage</name>
        <message>
            <source>&lt; Previous</source>
            <translation>&lt; Wstecz</translation>
        </message>
        <message>
            <source>Next &gt;</source>
            <translation>Dalej &gt;</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>Anuluj</translation>
        </message>
    </context>
</TS>
