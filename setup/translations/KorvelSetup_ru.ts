<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru" sourcelanguage="en">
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
            <translation>Копирование файлов установки</translation>
        </message>
        <message>
            <source>Processing</source>
            <translation>Обработка</translation>
        </message>
        <message>
            <source>File progress</source>
            <translation>Ход копирования файла</translation>
        </message>
        <message>
            <source>Total progress</source>
            <translation>Общий ход</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>Отмена</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::DestinationDialog</name>
        <message>
            <source>Choose Destination Location</source>
            <translation>Выбор папки назначения</translation>
        </message>
        <message>
            <source>Which directory do you want to install this program into?</source>
            <translation>В какую папку установить эту программу?</translation>
        </message>
        <message>
            <source>To install to the directory displayed below, click Next.</source>
            <translation>Чтобы установить в папку, указанную ниже, нажмите «Далее».</translation>
        </message>
        <message>
            <source>To install to a different directory, click Browse and select another directory.</source>
            <translation>Чтобы установить в другую папку, нажмите «Обзор» и выберите другую папку.</translation>
        </message>
        <message>
            <source>Destination Directory</source>
            <translation>Папка назначения</translation>
        </message>
        <message>
            <source>&amp;Browse</source>
            <translation>&amp;Обзор</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::DiskChangeDialog</name>
        <message>
            <source>Setup needs the next disk</source>
            <translation>Программе установки нужен следующий диск</translation>
        </message>
        <message>
            <source>Please insert disk number %1</source>
            <translation>Вставьте диск номер %1</translation>
        </message>
        <message>
            <source>If the files on this disk can be found in another location, for example, in another drive, enter its full path or click the Browse button to select its path.</source>
            <translation>Если файлы этого диска находятся в другом месте, например на другом дисководе, введите полный путь к ним или нажмите кнопку «Обзор», чтобы выбрать путь.</translation>
        </message>
        <message>
            <source>Path:</source>
            <translation>Путь:</translation>
        </message>
        <message>
            <source>&amp;Browse...</source>
            <translation>&amp;Обзор...</translation>
        </message>
        <message>
            <source>Proceed</source>
            <translation>Продолжить</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>Отмена</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::FinishDialog</name>
        <message>
            <source>Setup complete</source>
            <translation>Установка завершена</translation>
        </message>
        <message>
            <source>The software has been properly installed. You may start the software by clicking on the icon.</source>
            <translation>Программа успешно установлена. Её можно запустить, щёлкнув по значку.</translation>
        </message>
        <message>
            <source>Setup incomplete</source>
            <translation>Установка не завершена</translation>
        </message>
        <message>
            <source>This software has not been properly installed and will not work correctly if you try to use it.</source>
            <translation>Программа установлена неправильно и не будет нормально работать, если вы попытаетесь её использовать.</translation>
        </message>
        <message>
            <source>Finish</source>
            <translation>Готово</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::FolderDialog</name>
        <message>
            <source>Select folder in start menu</source>
            <translation>Выбор папки в меню «Пуск»</translation>
        </message>
        <message>
            <source>Setup will add program icons to the Program Folder listed below. You may type a new folder name, or select from the E&amp;xisting Folders list.</source>
            <translation>Программа установки добавит значки программы в указанную ниже папку программ. Можно ввести новое имя папки или выбрать его из списка &amp;Существующие папки.</translation>
        </message>
        <message>
            <source>&amp;Program Folder</source>
            <translation>&amp;Папка программ</translation>
        </message>
        <message>
            <source>E&amp;xisting Folders</source>
            <translation>&amp;Существующие папки</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::Installer</name>
        <message>
            <source>Setup cannot write to the folder %1. Choose another folder.</source>
            <translation>Программа установки не может записывать в папку %1. Выберите другую папку.</translation>
        </message>
        <message>
            <source>Give the folder as a full path, starting with /.</source>
            <translation>Укажите папку полным путём, начинающимся с /.</translation>
        </message>
        <message>
            <source>The installation was cancelled.</source>
            <translation>Установка отменена.</translation>
        </message>
        <message>
            <source>The setup files end too early.</source>
            <translation>Файлы установки обрываются раньше времени.</translation>
        </message>
        <message>
            <source>The setup files could not be read: %1</source>
            <translation>Не удалось прочитать файлы установки: %1</translation>
        </message>
        <message>
            <source>The setup files are damaged.</source>
            <translation>Файлы установки повреждены.</translation>
        </message>
        <message>
            <source>Could not write %1: %2</source>
            <translation>Не удалось записать %1: %2</translation>
        </message>
        <message>
            <source>a folder could not be made</source>
            <translation>не удалось создать папку</translation>
        </message>
        <message>
            <source>The setup file %1 is damaged.</source>
            <translation>Файл установки %1 повреждён.</translation>
        </message>
        <message>
            <source>the earlier file could not be moved aside</source>
            <translation>не удалось отложить прежний файл</translation>
        </message>
        <message>
            <source>the file could not be put in place</source>
            <translation>не удалось поставить файл на место</translation>
        </message>
        <message>
            <source>a folder is in the way</source>
            <translation>мешает папка</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::RebootDialog</name>
        <message>
            <source>Reboot windows</source>
            <translation>Перезагрузка Windows</translation>
        </message>
        <message>
            <source>Several components could not be installed on your system because they were in use. For the installation to proceed, you will need to reboot your computer. If you decide not to reboot now, the software will probably not work until you do reboot.</source>
            <translation>Некоторые компоненты не удалось установить, так как они использовались. Чтобы продолжить установку, необходимо перезагрузить компьютер. Если вы решите не перезагружать его сейчас, программа, вероятно, не будет работать до перезагрузки.</translation>
        </message>
        <message>
            <source>Yes, I would like to reboot windows</source>
            <translation>Да, я хочу перезагрузить Windows</translation>
        </message>
        <message>
            <source>No, I would not like to reboot windows</source>
            <translation>Нет, я не хочу перезагружать Windows</translation>
        </message>
        <message>
            <source>Finish</source>
            <translation>Готово</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::SetupFlow</name>
        <message>
            <source>Setup</source>
            <translation>Установка</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::TForm1</name>
        <message>
            <source>Setup</source>
            <translation>Установка</translation>
        </message>
        <message>
            <source>superior audio performance for extreme gamers</source>
            <translation>превосходный звук для экстремальных игроков</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::Uninstaller</name>
        <message>
            <source>Korvel Setup</source>
            <translation>Установка Korvel</translation>
        </message>
        <message>
            <source>Remove Korvel and everything its setup installed?</source>
            <translation>Удалить Korvel и всё, что установила его программа установки?</translation>
        </message>
        <message>
            <source>Korvel has been removed.</source>
            <translation>Korvel удалён.</translation>
        </message>
        <message>
            <source>These files were changed since the installation and were left in place:</source>
            <translation>Эти файлы были изменены после установки и оставлены на месте:</translation>
        </message>
        <message>
            <source>The record of the installation is missing or damaged.</source>
            <translation>Запись об установке отсутствует или повреждена.</translation>
        </message>
        <message>
            <source>The record of the installation belongs to another folder.</source>
            <translation>Запись об установке относится к другой папке.</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::WelcomeDialog</name>
        <message>
            <source>Welcome</source>
            <translation>Добро пожаловать</translation>
        </message>
        <message>
            <source>This program will install the software on your computer.</source>
            <translation>Эта программа установит программное обеспечение на ваш компьютер.</translation>
        </message>
        <message>
            <source>It is strongly recommended that you exit all Windows programs before running this setup. If you need to close any programs, click Cancel to quit the setup and then close the programs.</source>
            <translation>Настоятельно рекомендуется закрыть все программы Windows перед запуском установки. Если нужно закрыть какие-либо программы, нажмите «Отмена», чтобы выйти из установки, а затем закройте программы.</translation>
        </message>
        <message>
            <source>Click Next to continue with the installation.</source>
            <translation>Нажмите «Далее», чтобы продолжить установку.</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::WizardPage</name>
        <message>
            <source>&lt; Previous</source>
            <translation>&lt; Назад</translation>
        </message>
        <message>
            <source>Next &gt;</source>
            <translation>Далее &gt;</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>Отмена</translation>
        </message>
    </context>
</TS>
