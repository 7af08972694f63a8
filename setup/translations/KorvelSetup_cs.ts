<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="cs" sourcelanguage="en">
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
            <translation>Kopírování instalačních souborů</translation>
        </message>
        <message>
            <source>Processing</source>
            <translation>Zpracování</translation>
        </message>
        <message>
            <source>File progress</source>
            <translation>Průběh souboru</translation>
        </message>
        <message>
            <source>Total progress</source>
            <translation>Celkový průběh</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>Storno</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::DestinationDialog</name>
        <message>
            <source>Choose Destination Location</source>
            <translation>Zvolte cílové umístění</translation>
        </message>
        <message>
            <source>Which directory do you want to install this program into?</source>
            <translation>Do které složky chcete tento program nainstalovat?</translation>
        </message>
        <message>
            <source>To install to the directory displayed below, click Next.</source>
            <translation>Chcete-li instalovat do složky zobrazené níže, klepněte na Další.</translation>
        </message>
        <message>
            <source>To install to a different directory, click Browse and select another directory.</source>
            <translation>Chcete-li instalovat do jiné složky, klepněte na Procházet a vyberte jinou složku.</translation>
        </message>
        <message>
            <source>Destination Directory</source>
            <translation>Cílová složka</translation>
        </message>
        <message>
            <source>&amp;Browse</source>
            <translation>&amp;Procházet</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::DiskChangeDialog</name>
        <message>
            <source>Setup needs the next disk</source>
            <translation>Instalace potřebuje další disk</translation>
        </message>
        <message>
            <source>Please insert disk number %1</source>
            <translation>Vložte prosím disk číslo %1</translation>
        </message>
        <message>
            <source>If the files on this disk can be found in another location, for example, in another drive, enter its full path or click the Browse button to select its path.</source>
            <translation>Pokud lze soubory tohoto disku najít na jiném místě, například na jiné jednotce, zadejte jejich úplnou cestu nebo klepněte na tlačítko Procházet a cestu vyberte.</translation>
        </message>
        <message>
            <source>Path:</source>
            <translation>Cesta:</translation>
        </message>
        <message>
            <source>&amp;Browse...</source>
            <translation>&amp;Procházet...</translation>
        </message>
        <message>
            <source>Proceed</source>
            <translation>Pokračovat</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>Storno</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::FinishDialog</name>
        <message>
            <source>Setup complete</source>
            <translation>Instalace dokončena</translation>
        </message>
        <message>
            <source>The software has been properly installed. You may start the software by clicking on the icon.</source>
            <translation>Software byl správně nainstalován. Můžete jej spustit klepnutím na ikonu.</translation>
        </message>
        <message>
            <source>Setup incomplete</source>
            <translation>Instalace nedokončena</translation>
        </message>
        <message>
            <source>This software has not been properly installed and will not work correctly if you try to use it.</source>
            <translation>Tento software nebyl správně nainstalován a nebude správně fungovat, pokud se jej pokusíte použít.</translation>
        </message>
        <message>
            <source>Finish</source>
            <translation>Dokončit</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::FolderDialog</name>
        <message>
            <source>Select folder in start menu</source>
            <translation>Vyberte složku v nabídce Start</translation>
        </message>
        <message>
            <source>Setup will add program icons to the Program Folder listed below. You may type a new folder name, or select from the E&amp;xisting Folders list.</source>
            <translation>Instalace přidá ikony programu do níže uvedené programové složky. Můžete zadat nový název složky nebo vybrat ze seznamu E&amp;xistující složky.</translation>
        </message>
        <message>
            <source>&amp;Program Folder</source>
            <translation>&amp;Programová složka</translation>
        </message>
        <message>
            <source>E&amp;xisting Folders</source>
            <translation>E&amp;xistující složky</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::Installer</name>
        <message>
            <source>Setup cannot write to the folder %1. Choose another folder.</source>
            <translation>Instalace nemůže zapisovat do složky %1. Zvolte jinou složku.</translation>
        </message>
        <message>
            <source>Give the folder as a full path, starting with /.</source>
            <translation>Zadejte složku jako úplnou cestu začínající znakem /.</translation>
        </message>
        <message>
            <source>The installation was cancelled.</source>
            <translation>Instalace byla zrušena.</translation>
        </message>
        <message>
            <source>The setup files end too early.</source>
            <translation>Instalační soubory končí předčasně.</translation>
        </message>
        <message>
            <source>The setup files could not be read: %1</source>
            <translation>Instalační soubory nelze přečíst: %1</translation>
        </message>
        <message>
            <source>The setup files are damaged.</source>
            <translation>Instalační soubory jsou poškozené.</translation>
        </message>
        <message>
            <source>Could not write %1: %2</source>
            <translation>Nelze zapsat %1: %2</translation>
        </message>
        <message>
            <source>a folder could not be made</source>
            <translation>složku nelze vytvořit</translation>
        </message>
        <message>
            <source>The setup file %1 is damaged.</source>
            <translation>Instalační soubor %1 je poškozený.</translation>
        </message>
        <message>
            <source>the earlier file could not be moved aside</source>
            <translation>dřívější soubor nelze odložit stranou</translation>
        </message>
        <message>
            <source>the file could not be put in place</source>
            <translation>soubor nelze umístit na jeho místo</translation>
        </message>
        <message>
            <source>a folder is in the way</source>
            <translation>v cestě je složka</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::RebootDialog</name>
        <message>
            <source>Reboot windows</source>
            <translation>Restartovat Windows</translation>
        </message>
        <message>
            <source>Several components could not be installed on your system because they were in use. For the installation to proceed, you will need to reboot your computer. If you decide not to reboot now, the software will probably not work until you do reboot.</source>
            <translation>Některé součásti nebylo možné nainstalovat, protože byly používány. Aby instalace mohla pokračovat, musíte restartovat počítač. Pokud se rozhodnete nyní nerestartovat, software pravděpodobně nebude fungovat, dokud restart neprovedete.</translation>
        </message>
        <message>
            <source>Yes, I would like to reboot windows</source>
            <translation>Ano, chci restartovat Windows</translation>
        </message>
        <message>
            <source>No, I would not like to reboot windows</source>
            <translation>Ne, nechci restartovat Windows</translation>
        </message>
        <message>
            <source>Finish</source>
            <translation>Dokončit</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::SetupFlow</name>
        <message>
            <source>Setup</source>
            <translation>Instalace</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::TForm1</name>
        <message>
            <source>Setup</source>
            <translation>Instalace</translation>
        </message>
        <message>
            <source>superior audio performance for extreme gamers</source>
            <translation>špičkový zvukový výkon pro extrémní hráče</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::Uninstaller</name>
        <message>
            <source>Korvel Setup</source>
            <translation>Instalace Korvel</translation>
        </message>
        <message>
            <source>Remove Korvel and everything its setup installed?</source>
            <translation>Odebrat Korvel a vše, co jeho instalace nainstalovala?</translation>
        </message>
        <message>
            <source>Korvel has been removed.</source>
            <translation>Korvel byl odebrán.</translation>
        </message>
        <message>
            <source>These files were changed since the installation and were left in place:</source>
            <translation>Tyto soubory byly od instalace změněny a byly ponechány na místě:</translation>
        </message>
        <message>
            <source>The record of the installation is missing or damaged.</source>
            <translation>Záznam o instalaci chybí nebo je poškozený.</translation>
        </message>
        <message>
            <source>The record of the installation belongs to another folder.</source>
            <translation>Záznam o instalaci patří k jiné složce.</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::WelcomeDialog</name>
        <message>
            <source>Welcome</source>
            <translation>Vítejte</translation>
        </message>
        <message>
            <source>This program will install the software on your computer.</source>
            <translation>Tento program nainstaluje software do vašeho počítače.</translation>
        </message>
        <message>
            <source>It is strongly recommended that you exit all Windows programs before running this setup. If you need to close any programs, click Cancel to quit the setup and then close the programs.</source>
            <translation>Před spuštěním této instalace důrazně doporučujeme ukončit všechny programy Windows. Pokud potřebujete zavřít nějaké programy, klepněte na Storno, ukončete instalaci a programy zavřete.</translation>
        </message>
        <message>
            <source>Click Next to continue with the installation.</source>
            <translation>Klepnutím na Další budete pokračovat v instalaci.</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::WizardPage</name>
        <message>
            <source>&lt; Previous</source>
            <translation>&lt; Zpět</translation>
        </message>
        <message>
            <source>Next &gt;</source>
            <translation>Další &gt;</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>Storno</translation>
        </message>
    </context>
</TS>
